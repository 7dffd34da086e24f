korvane_add_test(project_tests
  ${CMAKE_CURRENT_LIST_DIR}/FarsiDateTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sProjectItemTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PresetsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemUnitsTest.cpp

  ${CMAKE_CURRENT_LIST_DIR}/OfferRecordsTest.cpp)
# The price-list test reads the example of docs/formats.md.
target_compile_definitions(project_tests PRIVATE KORVANE_DOCS_DIR="${PROJECT_SOURCE_DIR}/docs")
