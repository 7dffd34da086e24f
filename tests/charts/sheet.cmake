korvane_add_test(charts_sheet_tests
  ${CMAKE_CURRENT_LIST_DIR}/ControlPaintTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OffsetGraphicsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScalesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartScalesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurveSheetTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurveSheetPageTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LabelGraphicsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IsoEfficiencyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataSheetPageTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemCurveChartTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OperatingRegionsTest.cpp
  LIBS korvane::render)
korvane_add_test(charts_robustness_tests ${CMAKE_CURRENT_LIST_DIR}/ChartsRobustnessTest.cpp LIBS korvane::render)
