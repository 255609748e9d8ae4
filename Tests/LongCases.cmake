# Read by ctest after the discovered cases: cases that play for minutes get a longer limit, and a
# high cost so that a parallel run starts them first instead of leaving them for its tail. They
# render every frame on the software rasteriser, whose threads take several cores, so each counts
# as four of a parallel run's slots: beside a full run of single-threaded cases they ran three to
# four times as long as alone.
set(dt_long_case_properties COST 10000 PROCESSORS 4)
set_tests_properties(RoundsLeaveNoTrace.FiftyRoundsOfMenuDriveMenuLeaveEverythingLevel PROPERTIES TIMEOUT 900
                     ${dt_long_case_properties})
# A thousand frames of the monkey took 90 s here alone and over 300 s beside a full ctest -j8.
set_tests_properties(Monkey.PlaysTheOddSeeds Monkey.PlaysTheEvenSeeds PROPERTIES TIMEOUT 900 ${dt_long_case_properties})
set_tests_properties(CareerRun.FromTheFirstStartToTheNextMapAndBack PROPERTIES TIMEOUT 1200 ${dt_long_case_properties})
# Ten kills and starts of the launcher, each to its menu and into play, took 260 s to 590 s on a loaded machine.
set_tests_properties(KilledAnywhere.EveryStartAfterAKillHasTheLastSavedProgress PROPERTIES TIMEOUT 1200
                     ${dt_long_case_properties})
