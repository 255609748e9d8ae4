# Read by ctest after the discovered cases: cases that play for minutes get a longer limit, and a
# high cost so that a parallel run starts them first instead of leaving them for its tail.
set_tests_properties(RoundsLeaveNoTrace.FiftyRoundsOfMenuDriveMenuLeaveEverythingLevel PROPERTIES TIMEOUT 900 COST 10000)
# The monkey renders every frame on the software rasteriser, which the other cases share on a
# loaded machine: a thousand frames took 90 s here alone and over 300 s beside a full ctest -j8.
set_tests_properties(Monkey.PlaysTheOddSeeds Monkey.PlaysTheEvenSeeds PROPERTIES TIMEOUT 900 COST 10000)
set_tests_properties(CareerRun.FromTheFirstStartToTheNextMapAndBack PROPERTIES TIMEOUT 1200 COST 10000)
# Ten kills and starts of the launcher, each to its menu and into play, took 260 s to 590 s on a loaded machine.
set_tests_properties(KilledAnywhere.EveryStartAfterAKillHasTheLastSavedProgress PROPERTIES TIMEOUT 1200 COST 10000)
