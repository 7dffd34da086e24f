korvane_add_test(import_readers_tests
  ${CMAKE_CURRENT_LIST_DIR}/ReadersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PumpChecksTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DemoCatalogueTest.cpp)
target_compile_definitions(import_readers_tests PRIVATE KORVANE_DEMO_DIR="${PROJECT_SOURCE_DIR}/data/demo")
