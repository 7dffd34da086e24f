# Tests that run the built korvane binary in a temporary folder, as a user would.
if(TARGET korvane_cli)
  find_package(nlohmann_json REQUIRED)
  korvane_add_test(cli_test
    ${CMAKE_CURRENT_LIST_DIR}/RunKorvane.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CliTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HardeningTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KillTest.cpp
    LIBS nlohmann_json::nlohmann_json)
  target_compile_definitions(cli_test PRIVATE
    KORVANE_BIN="$<TARGET_FILE:korvane_cli>"
    KORVANE_DEMO_CATALOGUE="${KORVANE_DEMO_CATALOGUE}"
    KORVANE_DEMO_DIR="${PROJECT_SOURCE_DIR}/data/demo")
  add_dependencies(cli_test korvane_cli korvane_demo_catalogue)
endif()
