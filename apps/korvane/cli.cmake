# The korvane command-line tool.
# Built once the library parts it calls are in the tree; a command group whose library part is
# missing is left out of the tool.
foreach(part units/Settings.hpp units/Conversion.hpp hydraulics/sPump.hpp catalogue/SqlQuery.hpp)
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
  ${CMAKE_CURRENT_LIST_DIR}/Calculators.cpp)
target_link_libraries(korvane_cli PRIVATE korvane::korvane korvane::render korvane_options CLI11::CLI11
  nlohmann_json::nlohmann_json)
install(TARGETS korvane_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# korvane_cli_group(NAME SOURCES... NEEDS header[:operation]...)
function(korvane_cli_group name)
  cmake_parse_arguments(ARG "" "" "NEEDS" ${ARGN})
  foreach(need IN LISTS ARG_NEEDS)
    string(REPLACE ":" ";" need "${need}")
    list(POP_FRONT need header)
    set(file ${PROJECT_SOURCE_DIR}/src/korvane/${header})
    set(text "")
    if(EXISTS ${file})
      file(READ ${file} text)
    endif()
    if(NOT EXISTS ${file})
      message(STATUS "korvane CLI: ${name} commands left out, ${header} is missing")
      return()
    endif()
    foreach(symbol IN LISTS need)
      if(NOT text MATCHES "${symbol}")
        message(STATUS "korvane CLI: ${name} commands left out, ${header} has no ${symbol}")
        return()
      endif()
    endforeach()
  endforeach()
  list(TRANSFORM ARG_UNPARSED_ARGUMENTS PREPEND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/)
  target_sources(korvane_cli PRIVATE ${ARG_UNPARSED_ARGUMENTS})
  target_compile_definitions(korvane_cli PRIVATE KORVANE_CLI_${name}=1)
  set_property(GLOBAL APPEND PROPERTY KORVANE_CLI_GROUPS ${name})
endfunction()

korvane_cli_group(CATALOGUE Catalogue.cpp NEEDS catalogue/DataBase.hpp:CreateNewDataBase)
korvane_cli_group(PUMPS Pumps.cpp PumpFile.cpp NEEDS catalogue/Pumps.hpp:GetAllDetails)
korvane_cli_group(CHECKS PumpChecks.cpp NEEDS catalogue/Pumps.hpp
  import/ReadDataBaseFromExcell.hpp:ConvertPumpName:CheckPumps:DeleteRedundantPumps)
korvane_cli_group(SELECT Select.cpp NEEDS catalogue/Pumps.hpp:GetDetails hydraulics/PumpSelector.hpp:SelectPumps)
korvane_cli_group(IMPORT Import.cpp NEEDS import/ReadDataBaseFromExcell.hpp:ReadSealArrangements:ReadMotors:ReadPumpTypes
  catalogue/TranslatePumpName.hpp:LoadValues)
korvane_cli_group(CHARTS Charts.cpp NEEDS ../render/CurveSheetFile.hpp charts/OffsetGraphics.hpp catalogue/Pumps.hpp)
korvane_cli_group(LABTEST NEEDS charts/LabCurves.cpp:DrawLabCurve:DrawLabEfficiencyCurve:DrawLabPowerCurve:IsLabPowerCurveAcceptable)
korvane_cli_group(COVERAGE NEEDS charts/Chart.hpp:DrawOverlappingCurves
  hydraulics/PumpSelector.hpp:GetOverlappingCurvesMinMax)
korvane_cli_group(EQUIPMENT Equipment.cpp NEEDS hydraulics/sPump.hpp:SelectMotor:GetWeightVS4
  catalogue/Couplings.hpp:SelectCoupling catalogue/BasePlateOH1.hpp:SelectBasePlate catalogue/Motor.hpp:SetPowerOptions)

# The demo catalogue, made in the build tree by the tool itself from data/demo/.
get_property(groups GLOBAL PROPERTY KORVANE_CLI_GROUPS)
foreach(needed CATALOGUE PUMPS)
  if(NOT needed IN_LIST groups)
    return()
  endif()
endforeach()
if("IMPORT" IN_LIST groups)
  set(demo_tables ON)
else()
  set(demo_tables OFF)
endif()
set(demo_manifest ${PROJECT_SOURCE_DIR}/tools/demo-imports.tsv)
set(KORVANE_DEMO_CATALOGUE ${CMAKE_BINARY_DIR}/demo/demo-catalogue.db CACHE INTERNAL "demo catalogue made by the build")
set(demo_inputs ${PROJECT_SOURCE_DIR}/data/demo/pumps.json ${demo_manifest})
file(STRINGS ${demo_manifest} demo_lines)
foreach(line IN LISTS demo_lines)
  if(NOT line MATCHES "^#" AND NOT line STREQUAL "")
    string(REPLACE "\t" ";" fields "${line}")
    list(GET fields 1 demo_file)
    list(APPEND demo_inputs ${PROJECT_SOURCE_DIR}/data/demo/${demo_file})
  endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${demo_manifest})
add_custom_command(OUTPUT ${KORVANE_DEMO_CATALOGUE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/demo
  COMMAND ${CMAKE_COMMAND} -DKORVANE=$<TARGET_FILE:korvane_cli> -DDATA=${PROJECT_SOURCE_DIR}/data/demo
          -DMANIFEST=${demo_manifest} -DTABLES=${demo_tables} -DOUT=${KORVANE_DEMO_CATALOGUE} -P ${CMAKE_CURRENT_LIST_DIR}/MakeDemoCatalogue.cmake
  DEPENDS korvane_cli ${demo_inputs} ${CMAKE_CURRENT_LIST_DIR}/MakeDemoCatalogue.cmake
  COMMENT "Making the demo catalogue"
  VERBATIM)
add_custom_target(korvane_demo_catalogue ALL DEPENDS ${KORVANE_DEMO_CATALOGUE})
