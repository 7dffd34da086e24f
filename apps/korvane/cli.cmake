# The korvane command-line tool.
find_package(CLI11 REQUIRED)
find_package(nlohmann_json REQUIRED)

add_executable(korvane_cli)
set_target_properties(korvane_cli PROPERTIES OUTPUT_NAME korvane)
target_sources(korvane_cli PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cli.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Complete.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Progress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PumpFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Catalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CatalogueHealth.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Import.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pumps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PumpChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Select.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Arrangement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EnergyCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Charts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Equipment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Calculators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Serve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Project.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectLockCli.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataSheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Batch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BatchFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CsvReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Output.cpp)
target_link_libraries(korvane_cli PRIVATE korvane::web korvane::service korvane::korvane korvane::render korvane_options
  CLI11::CLI11 nlohmann_json::nlohmann_json)
if(KORVANE_INSTALL)
  # A shared build's tool finds its libraries next to it, wherever the prefix is moved.
  set_target_properties(korvane_cli PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
  install(TARGETS korvane_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The man page, written from the help texts, and the bash completion, which reads them as it runs.
find_program(KORVANE_HELP2MAN help2man REQUIRED)
set(KORVANE_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/korvane.1 CACHE INTERNAL "man page made by the build")
add_custom_command(OUTPUT ${KORVANE_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${CMAKE_COMMAND} -DKORVANE=$<TARGET_FILE:korvane_cli>
          -DHELP2MAN=${KORVANE_HELP2MAN} -DEXTRA=${CMAKE_CURRENT_LIST_DIR}/korvane.h2m -DOUT=${KORVANE_MAN_PAGE}
          -P ${CMAKE_CURRENT_LIST_DIR}/MakeManPage.cmake
  DEPENDS korvane_cli ${CMAKE_CURRENT_LIST_DIR}/MakeManPage.cmake ${CMAKE_CURRENT_LIST_DIR}/korvane.h2m
  COMMENT "Writing the man page"
  VERBATIM)
add_custom_target(korvane_man ALL DEPENDS ${KORVANE_MAN_PAGE})
if(KORVANE_INSTALL)
  install(FILES ${KORVANE_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/korvane.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME korvane)
endif()

# The demo catalogue, made in the build tree by the tool itself from data/demo/.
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
          -DMANIFEST=${demo_manifest} -DOUT=${KORVANE_DEMO_CATALOGUE} -P ${CMAKE_CURRENT_LIST_DIR}/MakeDemoCatalogue.cmake
  DEPENDS korvane_cli ${demo_inputs} ${CMAKE_CURRENT_LIST_DIR}/MakeDemoCatalogue.cmake
  COMMENT "Making the demo catalogue"
  VERBATIM)
add_custom_target(korvane_demo_catalogue ALL DEPENDS ${KORVANE_DEMO_CATALOGUE})
