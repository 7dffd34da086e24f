korvane_add_test(selection_tests
  ${CMAKE_CURRENT_LIST_DIR}/PumpSelectorTest.cpp)
