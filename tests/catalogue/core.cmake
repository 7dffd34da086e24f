korvane_add_test(catalogue_core_tests
  ${CMAKE_CURRENT_LIST_DIR}/TableTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SqlQueryTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PumpTypesTest.cpp
  LIBS SQLite::SQLite3)
