korvane_add_test(hydraulics_model_tests
  ${CMAKE_CURRENT_LIST_DIR}/MathsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PumpCurveTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PumpTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PerformanceTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RatingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RatingFiguresTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpeedChangeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemCurveTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WaterTest.cpp)
korvane_add_test(hydraulics_robustness_tests ${CMAKE_CURRENT_LIST_DIR}/HydraulicsRobustnessTest.cpp)
