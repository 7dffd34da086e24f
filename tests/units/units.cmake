korvane_add_test(units_tests
  ${CMAKE_CURRENT_LIST_DIR}/UnitsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DefaultUnitsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NumberTextTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextFileTest.cpp)
