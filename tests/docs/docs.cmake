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
