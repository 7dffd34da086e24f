korvane_add_test(project_tests
  ${CMAKE_CURRENT_LIST_DIR}/FarsiDateTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sProjectItemTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PresetsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemUnitsTest.cpp)
