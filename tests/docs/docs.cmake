# The catalogue document lists every table and column of a new catalogue file; this keeps the two in step.
# It needs the command-line tool to create the file and the sqlite3 shell to read it back.
find_program(KORVANE_SQLITE3_SHELL sqlite3)
if(TARGET korvane_cli AND KORVANE_SQLITE3_SHELL)
  add_test(NAME docs.catalogue_matches_schema
    COMMAND sh ${PROJECT_SOURCE_DIR}/tools/check-catalogue-doc $<TARGET_FILE:korvane_cli> ${KORVANE_SQLITE3_SHELL}
            ${PROJECT_SOURCE_DIR}/docs/catalogue.md)
  set_tests_properties(docs.catalogue_matches_schema PROPERTIES ENVIRONMENT "LC_ALL=C;TZ=UTC" TIMEOUT 60)
else()
  message(STATUS "docs.catalogue_matches_schema skipped: it needs the korvane tool and the sqlite3 shell")
endif()

# The example programs of docs/library.md run as the document shows them, each in a scratch folder of its own
# (they read and write setting.cfg and units.cfg in the working directory). The output must match and
# every step succeed: a pass expression alone would overlook the exit status.
function(korvane_docs_example name pass)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/work/${name})
  add_test(NAME docs.${name}
    COMMAND sh -c "rm -rf '${dir}' && mkdir -p '${dir}' && cd '${dir}' && ${ARGN} && echo 'example done'")
  set_tests_properties(docs.${name} PROPERTIES ENVIRONMENT "LC_ALL=C;TZ=UTC" TIMEOUT 60
                                               PASS_REGULAR_EXPRESSION "${pass}.*example done")
endfunction()

if(TARGET korvane_startup_example)
  # First run: no setting.cfg, so a new catalogue is made and remembered; the second run finds it again.
  korvane_docs_example(startup_example
    "^keeps its settings in [^\n]*/setting.cfg and [^\n]*/units.cfg[^\n]*\n.*setting.cfg not found.*catalogue catalogue.db.*units: flow m3/h, head m, power kw.*0 pumps\nkeeps its settings in [^\n]*\n[^\n]*catalogue catalogue.db\n"
    "$<TARGET_FILE:korvane_startup_example> && $<TARGET_FILE:korvane_startup_example> && test -s units.cfg")
endif()
if(TARGET korvane_select_example AND TARGET korvane_sheet_example AND KORVANE_DEMO_CATALOGUE)
  korvane_docs_example(select_example
    "pumps for 100.0 m3/h at 50.0 m\n.*motor for [A-Z0-9-]+: [0-9.]+ kW frame .*list view: [1-9][0-9]* items"
    "$<TARGET_FILE:korvane_select_example> '${KORVANE_DEMO_CATALOGUE}' 100 50 4")
  korvane_docs_example(sheet_example
    "sheet.png: 900 x [0-9]+ px"
    "$<TARGET_FILE:korvane_sheet_example> '${KORVANE_DEMO_CATALOGUE}' OH1-65-200-2900 100 50 sheet.png && test -s sheet.png")
endif()
if(TARGET korvane_context_example AND KORVANE_DEMO_CATALOGUE)
  korvane_docs_example(context_example
    "4 threads, best pump [A-Z0-9]+-"
    "$<TARGET_FILE:korvane_context_example> '${KORVANE_DEMO_CATALOGUE}' 100 50 4 && test -s sheet-3.png && cmp -s sheet-0.png sheet-3.png")
endif()

# The C++ snippets of the library guide are lines of those example programs.
add_test(NAME docs.library_snippets_are_examples
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/check-library-snippets ${PROJECT_SOURCE_DIR}/docs/library.md
          ${PROJECT_SOURCE_DIR}/examples)

# The import example fills a new catalogue from the demo couplings, then a faulty file fails at its line and
# leaves the couplings as they were.
if(TARGET korvane_import_example AND TARGET korvane_cli)
  korvane_docs_example(import_example
    "size 1: bores 28 / 24\n.*couplings-bad.txt line 3 field 2 \\(TkN\\): '6o' is not an integer\nline 3, field 2, column TkN\nsize 1: bores 28 / 24\n.*size 10: "
    "$<TARGET_FILE:korvane_cli> catalogue create c.db >/dev/null && $<TARGET_FILE:korvane_import_example> c.db '${PROJECT_SOURCE_DIR}/data/demo/couplings.txt' && $<TARGET_FILE:korvane_import_example> c.db '${CMAKE_CURRENT_LIST_DIR}/couplings-bad.txt'")
endif()

# The offer example keeps a project in a file and writes its two-page offer.
if(TARGET korvane_offer_example AND KORVANE_DEMO_CATALOGUE)
  korvane_docs_example(offer_example
    "[A-Z0-9-]+: [0-9.]+ %, motor [0-9.]+ kW\noffer.pdf: 2 pages"
    "$<TARGET_FILE:korvane_offer_example> '${KORVANE_DEMO_CATALOGUE}' 100 50 p.kvp offer.pdf && test -s p.kvp && test -s offer.pdf")
endif()
