# Read by ctest after the discovered cases: cases that play for minutes get a longer limit.
set_tests_properties(RoundsLeaveNoTrace.FiftyRoundsOfMenuDriveMenuLeaveEverythingLevel PROPERTIES TIMEOUT 900)
