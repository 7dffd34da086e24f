korvane_add_test(coverage_tests
  ${CMAKE_CURRENT_LIST_DIR}/CoverageChartTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LabCurvesTest.cpp
  LIBS korvane::render)
