korvane_add_test(charts_sheet_tests
  ${CMAKE_CURRENT_LIST_DIR}/ScalesTest.cpp
  LIBS korvane::render)
