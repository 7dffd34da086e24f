korvane_add_test(selection_tests
  ${CMAKE_CURRENT_LIST_DIR}/CandidateRankingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PumpSelectorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NearMissTest.cpp)
# The streamed selection against reading every pump first, on the demo catalogue the build makes.
if(TARGET korvane_demo_catalogue)
  korvane_add_test(selection_differential_tests ${CMAKE_CURRENT_LIST_DIR}/SelectionDifferentialTest.cpp)
  target_compile_definitions(selection_differential_tests PRIVATE KORVANE_DEMO_CATALOGUE="${KORVANE_DEMO_CATALOGUE}")
  add_dependencies(selection_differential_tests korvane_demo_catalogue)
endif()
