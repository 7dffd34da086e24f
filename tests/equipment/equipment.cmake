korvane_add_test(equipment_tests
  ${CMAKE_CURRENT_LIST_DIR}/AreaClassTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeratingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EnergyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LookupsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MotorSelectionTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MotorSizingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PowerRatingTest.cpp)
