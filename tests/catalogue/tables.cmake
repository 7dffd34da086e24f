korvane_add_test(catalogue_tables_tests
  ${CMAKE_CURRENT_LIST_DIR}/CatalogueTablesTest.cpp
  LIBS SQLite::SQLite3)
