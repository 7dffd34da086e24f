# The korvane command-line tool.

# Built once the library parts it calls are in the tree.
foreach(part units/Conversion.hpp catalogue/Pumps.hpp hydraulics/PumpSelector.hpp import/ReadDataBaseFromExcell.hpp)
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/src/korvane/${part})
    message(STATUS "korvane CLI not built yet: src/korvane/${part} is missing")
    return()
  endif()
endforeach()
find_package(CLI11 REQUIRED)
find_package(nlohmann_json REQUIRED)

add_executable(korvane_cli)
set_target_properties(korvane_cli PROPERTIES OUTPUT_NAME korvane)
target_sources(korvane_cli PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cli.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Progress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PumpFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Calculators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Catalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pumps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Select.cpp)
target_link_libraries(korvane_cli PRIVATE korvane::korvane korvane_options CLI11::CLI11 nlohmann_json::nlohmann_json)
install(TARGETS korvane_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The demo catalogue, made in the build tree by the tool itself from data/demo/.
include(${CMAKE_CURRENT_LIST_DIR}/DemoImports.cmake)
set(KORVANE_DEMO_CATALOGUE ${CMAKE_BINARY_DIR}/demo/demo-catalogue.db CACHE INTERNAL "demo catalogue made by the build")
set(demo_inputs ${PROJECT_SOURCE_DIR}/data/demo/pumps.json)
foreach(line IN LISTS KORVANE_DEMO_IMPORTS)
  string(REPLACE "|" ";" fields "${line}")
  list(GET fields 1 demo_file)
  list(APPEND demo_inputs ${PROJECT_SOURCE_DIR}/data/demo/${demo_file})
endforeach()
add_custom_command(OUTPUT ${KORVANE_DEMO_CATALOGUE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/demo
  COMMAND ${CMAKE_COMMAND} -DKORVANE=$<TARGET_FILE:korvane_cli> -DDATA=${PROJECT_SOURCE_DIR}/data/demo
          -DOUT=${KORVANE_DEMO_CATALOGUE} -P ${CMAKE_CURRENT_LIST_DIR}/MakeDemoCatalogue.cmake
  DEPENDS korvane_cli ${demo_inputs} ${CMAKE_CURRENT_LIST_DIR}/MakeDemoCatalogue.cmake ${CMAKE_CURRENT_LIST_DIR}/DemoImports.cmake
  COMMENT "Making the demo catalogue"
  VERBATIM)
add_custom_target(korvane_demo_catalogue ALL DEPENDS ${KORVANE_DEMO_CATALOGUE})
