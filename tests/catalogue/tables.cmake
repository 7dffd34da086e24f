korvane_add_test(catalogue_tables_tests
  ${CMAKE_CURRENT_LIST_DIR}/CatalogueTablesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MotorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MaterialsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PumpSetTablesTest.cpp
  LIBS SQLite::SQLite3)
