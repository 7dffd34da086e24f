korvane_add_test(catalogue_core_tests
  ${CMAKE_CURRENT_LIST_DIR}/TableTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SqlQueryTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CatalogueTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PumpTypesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataBaseTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TranslatePumpNameTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PumpsTest.cpp
  LIBS SQLite::SQLite3)
