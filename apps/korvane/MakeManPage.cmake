# Writes the korvane man page from the tool's own help texts:
#   cmake -DKORVANE=<korvane binary> -DHELP2MAN=<help2man> -DEXTRA=<korvane.h2m> -DOUT=<korvane.1> -P MakeManPage.cmake
# help2man turns `korvane --help` and `--version` into the page; every command's help follows under COMMANDS.

get_filename_component(dir "${OUT}" DIRECTORY)
set(include "${dir}/korvane-commands.h2m")

# Help text as roff that shows it as it stands: backslashes escaped, no line read as a request.
function(roff_block text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} ".nf\n${text}.fi\n" PARENT_SCOPE)
endfunction()

function(describe)
  execute_process(COMMAND "${KORVANE}" ${ARGN} --help RESULT_VARIABLE rc OUTPUT_VARIABLE help ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "korvane ${ARGN} --help failed (${rc}): ${err}")
  endif()
  string(REPLACE ";" " " path "korvane;${ARGN}")
  roff_block("${help}" block)
  file(APPEND "${include}" ".SS \"${path}\"\n${block}")
  # Then the commands this one holds, in the order its help lists them.
  if(help MATCHES "\nSubcommands:\n(.*)")
    string(REGEX REPLACE "\n\n.*" "" list "${CMAKE_MATCH_1}")
    string(REPLACE "\n" ";" lines "${list}")
    foreach(line IN LISTS lines)
      if(line MATCHES "^  ([^ ]+)")
        describe(${ARGN} ${CMAKE_MATCH_1})
      endif()
    endforeach()
  endif()
endfunction()

file(WRITE "${include}" "[COMMANDS]\n")
execute_process(COMMAND "${KORVANE}" --help OUTPUT_VARIABLE top RESULT_VARIABLE rc)
string(REGEX REPLACE ".*\nSubcommands:\n" "" top "${top}")
string(REGEX REPLACE "\n\n.*" "" top "${top}")
string(REPLACE "\n" ";" lines "${top}")
foreach(line IN LISTS lines)
  if(line MATCHES "^  ([^ ]+)")
    describe(${CMAKE_MATCH_1})
  endif()
endforeach()
file(READ "${EXTRA}" extra)
file(APPEND "${include}" "${extra}")

execute_process(COMMAND "${HELP2MAN}" --no-info --section 1
    --name "centrifugal pump selection, curve sheets and motor sizing"
    --include "${include}" --output "${OUT}.part" "${KORVANE}"
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "help2man failed (${rc}): ${err}")
endif()
file(RENAME "${OUT}.part" "${OUT}")
