# Tests that run the built korvane binary in a temporary folder, as a user would.
if(TARGET korvane_cli)
  find_package(nlohmann_json REQUIRED)
  korvane_add_test(cli_test
    ${CMAKE_CURRENT_LIST_DIR}/RunKorvane.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CliTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HardeningTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FilesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KillTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OfferCliTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ArrangementCliTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MachineOutputTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OutputTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExplainTest.cpp
    LIBS nlohmann_json::nlohmann_json SQLite::SQLite3)
  target_compile_definitions(cli_test PRIVATE
    KORVANE_BIN="$<TARGET_FILE:korvane_cli>"
    KORVANE_DEMO_CATALOGUE="${KORVANE_DEMO_CATALOGUE}"
    KORVANE_DEMO_DIR="${PROJECT_SOURCE_DIR}/data/demo"
    KORVANE_DOCS_DIR="${PROJECT_SOURCE_DIR}/docs"
    KORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KORVANE_PDFTOTEXT="${KORVANE_PDFTOTEXT}")
  add_dependencies(cli_test korvane_cli korvane_demo_catalogue)

  add_test(NAME cli.bash_completion
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check-completion $<TARGET_FILE:korvane_cli>
            ${PROJECT_SOURCE_DIR}/apps/korvane/korvane.bash ${KORVANE_DEMO_CATALOGUE})
  add_test(NAME cli.colour
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check-colour $<TARGET_FILE:korvane_cli> ${KORVANE_DEMO_CATALOGUE})
  # The man page holds the help of every command, nested ones too, with the value names of the options,
  # its exit status, environment and examples, and renders without warnings.
  add_test(NAME cli.man_page
    COMMAND sh -c "grep -q '^\\.SS \"korvane select\"' '${KORVANE_MAN_PAGE}' && grep -q '^\\.SS \"korvane pumps list\"' '${KORVANE_MAN_PAGE}' && grep -q '^\\.TH KORVANE \"1\".*korvane ${PROJECT_VERSION}' '${KORVANE_MAN_PAGE}' && grep -q '^\\.SH \"EXIT STATUS\"' '${KORVANE_MAN_PAGE}' && grep -q '^\\.SH ENVIRONMENT' '${KORVANE_MAN_PAGE}' && grep -q '^\\.B KORVANE_UNITS' '${KORVANE_MAN_PAGE}' && grep -q '^\\.SH EXAMPLES' '${KORVANE_MAN_PAGE}' && grep -q -e '--flow FLOW' '${KORVANE_MAN_PAGE}' && test -z \"$(man --warnings -l '${KORVANE_MAN_PAGE}' 2>&1 >/dev/null)\"")
  set_tests_properties(cli.bash_completion cli.colour cli.man_page PROPERTIES ENVIRONMENT "LC_ALL=C;TZ=UTC" TIMEOUT 60)
endif()
