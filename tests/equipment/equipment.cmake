korvane_add_test(equipment_tests
  ${CMAKE_CURRENT_LIST_DIR}/AreaClassTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeratingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EnergyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LookupsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MotorSelectionTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MotorSizingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PowerRatingTest.cpp)
# Trims against the demo catalogue the build makes.
if(TARGET korvane_demo_catalogue)
  korvane_add_test(energy_demo_tests ${CMAKE_CURRENT_LIST_DIR}/EnergyDemoTest.cpp)
  target_compile_definitions(energy_demo_tests PRIVATE KORVANE_DEMO_CATALOGUE="${KORVANE_DEMO_CATALOGUE}")
  add_dependencies(energy_demo_tests korvane_demo_catalogue)
endif()
