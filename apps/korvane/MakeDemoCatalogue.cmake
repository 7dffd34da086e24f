# Builds the demo catalogue with the tool's own commands:
#   cmake -DKORVANE=<korvane binary> -DDATA=<data/demo> -DMANIFEST=<tools/demo-imports.tsv> -DOUT=<catalogue file>
#         -P MakeDemoCatalogue.cmake
# It is made under a temporary name and renamed at the end, so a failed run leaves no half-filled catalogue.

set(tmp "${OUT}.part")

function(korvane)
  execute_process(COMMAND "${KORVANE}" --catalogue "${tmp}" ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "korvane ${ARGN} failed (${rc}): ${err}")
  endif()
endfunction()

execute_process(COMMAND "${KORVANE}" catalogue create --force "${tmp}" RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "korvane catalogue create failed: ${err}")
endif()

file(STRINGS "${MANIFEST}" lines)
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  string(REPLACE "\t" ";" args "${line}")
  list(POP_FRONT args table file)
  if(EXISTS "${DATA}/${file}")
    korvane(import ${table} "${DATA}/${file}" ${args})
  else()
    message(FATAL_ERROR "demo data ${DATA}/${file} is missing")
  endif()
endforeach()

korvane(pumps import "${DATA}/pumps.json")
file(RENAME "${tmp}" "${OUT}")
