# Read by ctest after the tests are found: the tests that run several copies of the game at once
# say how many, so that `ctest -j` counts each copy as a processor of its own and does not start
# more games than the machine has cores. A test that runs one game at a time costs one, as usual.
set(EARSHOT_GAMES_AT_ONCE
  "EarAutoplay.WinsTheFirstTutorialByEarWithTheWholeMixPlaying" 3
  "EarAutoplay.InMonoTheLanesAreHeardByTheirMarksAndWithoutThemOnlyGuessed" 6
  "EarAutoplay.TheSameSeedGivesTheSameCasts" 2
  "EarAutoplay.TwoElementsWhoseSoundsAreTheSameCannotBeToldApart" 4
  "EarAutoplay.InHeadphonesTheLanesAreHeardWhereTheHeadsFiltersPutThem" 3
  "EarAutoplay.HearsTheTricksterAndAnswersItInEachLaneItJumpsTo" 4
  "MixLevels.TheDuelsStayUnderTheCeilingAtTheStoryLoudnessAndTheMenusCloseBy" 3
  "MixLevels.ALoneFarEnemyIsHeardOverTheBedAndGrowsAsItComes" 2)
list(LENGTH EARSHOT_GAMES_AT_ONCE earshot_cost_length)
math(EXPR earshot_cost_last "${earshot_cost_length} - 1")
foreach(earshot_cost_at RANGE 0 ${earshot_cost_last} 2)
  math(EXPR earshot_cost_count_at "${earshot_cost_at} + 1")
  list(GET EARSHOT_GAMES_AT_ONCE ${earshot_cost_at} earshot_cost_test)
  list(GET EARSHOT_GAMES_AT_ONCE ${earshot_cost_count_at} earshot_cost_count)
  # A renamed test is left at the usual cost rather than failing the whole run. (The tests of the
  # game's executable are the ones listed in app_tests_TESTS, which their discovery leaves behind.)
  list(FIND app_tests_TESTS "${earshot_cost_test}" earshot_cost_found)
  if(earshot_cost_found GREATER -1)
    set_tests_properties("${earshot_cost_test}" PROPERTIES PROCESSORS ${earshot_cost_count})
  else()
    message(WARNING "tests/ProcessCost.cmake: no test named ${earshot_cost_test}; its cost of ${earshot_cost_count} games is not counted")
  endif()
endforeach()
