# Script mode: builds and runs tests/consumer/app.cpp the way a user of Korvane would.
#   MODE=installed     install the build into a scratch prefix, then build with the README's find_package lines
#                      and with its pkg-config line
#   MODE=subdirectory  build a project that adds the Korvane source tree with add_subdirectory
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  set(jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
else()
  set(jobs 2)
endif()

function(run dir)
  file(MAKE_DIRECTORY ${dir})
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed in ${dir}: ${ARGN}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# The app prints the library version and what it read and drew.
function(expect_app_ran dir)
  if(NOT out MATCHES "^korvane [0-9]+\\.[0-9]+\\.[0-9]+: coupling 7, picture 40 x 30\n$" OR NOT EXISTS ${dir}/consumer.png)
    message(FATAL_ERROR "the consumer in ${dir} said: ${out}")
  endif()
endfunction()

if(MODE STREQUAL "subdirectory")
  run(${WORK_DIR} ${CMAKE_COMMAND} -S ${CONSUMER_DIR}/subdirectory -B ${WORK_DIR}/build -G ${GENERATOR}
      -DKORVANE_SOURCE_DIR=${KORVANE_SOURCE_DIR} -DBUILD_SHARED_LIBS=${SHARED} -DCMAKE_BUILD_TYPE=Debug)
  run(${WORK_DIR} ${CMAKE_COMMAND} --build ${WORK_DIR}/build --parallel ${jobs})
  run(${WORK_DIR}/run ${WORK_DIR}/build/app)
  expect_app_ran(${WORK_DIR}/run)
  # Korvane as a subproject installs none of its own files.
  run(${WORK_DIR} ${CMAKE_COMMAND} --install ${WORK_DIR}/build --prefix ${prefix})
  file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
  if(NOT installed STREQUAL "bin/app")
    message(FATAL_ERROR "a subproject Korvane installed: ${installed}")
  endif()
  return()
endif()

run(${WORK_DIR} ${CMAKE_COMMAND} --install ${KORVANE_BUILD_DIR} --prefix ${prefix})

# Headers install under the project's name, and the internal ones stay behind.
foreach(header korvane/korvane.hpp korvane/Version.hpp korvane/render/CairoGraphics.hpp)
  if(NOT EXISTS ${prefix}/include/${header})
    message(FATAL_ERROR "include/${header} was not installed")
  endif()
endforeach()
file(GLOB_RECURSE stray RELATIVE ${prefix}/include ${prefix}/include/*)
list(FILTER stray EXCLUDE REGEX "^korvane/")
file(GLOB_RECURSE detail ${prefix}/include/*/detail/*)
if(stray OR detail)
  message(FATAL_ERROR "headers outside include/korvane/ or internal headers were installed: ${stray} ${detail}")
endif()

# The installed tool runs from the prefix (a shared build's finds its libraries there) and brings its man
# page and bash completion.
if(EXISTS ${prefix}/bin/korvane)
  run(${WORK_DIR} ${prefix}/bin/korvane --version)
  if(NOT out MATCHES "^korvane [0-9]+\\.[0-9]+\\.[0-9]+\n$")
    message(FATAL_ERROR "the installed korvane --version said: ${out}")
  endif()
  foreach(file share/man/man1/korvane.1 share/bash-completion/completions/korvane)
    if(NOT EXISTS ${prefix}/${file})
      message(FATAL_ERROR "${file} was not installed")
    endif()
  endforeach()
endif()

# The README's lines, as it writes them.
file(READ ${KORVANE_SOURCE_DIR}/README.md readme)
if(NOT readme MATCHES "```cmake\n(find_package\\(Korvane[^`]*)```")
  message(FATAL_ERROR "README.md has no cmake block with find_package(Korvane)")
endif()
set(readme_cmake "${CMAKE_MATCH_1}")
if(NOT readme MATCHES "\n(c\\+\\+ [^\n]*\\$\\(pkg-config --cflags --libs [^\n]*\\))\n")
  message(FATAL_ERROR "README.md has no c++ line with pkg-config --cflags --libs")
endif()
set(readme_pkg_config "${CMAKE_MATCH_1}")

set(project ${WORK_DIR}/cmake-project)
file(MAKE_DIRECTORY ${project})
file(COPY_FILE ${CONSUMER_DIR}/app.cpp ${project}/app.cpp)
file(WRITE ${project}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(app LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
add_executable(app app.cpp)
${readme_cmake}")
run(${WORK_DIR} ${CMAKE_COMMAND} -S ${project} -B ${project}/build -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release)
run(${WORK_DIR} ${CMAKE_COMMAND} --build ${project}/build)
run(${WORK_DIR}/cmake-run ${project}/build/app)
expect_app_ran(${WORK_DIR}/cmake-run)

# pkg-config finds the moved prefix from the .pc files' own place; no variable is overridden.
file(GLOB pc_dirs ${prefix}/lib*/pkgconfig ${prefix}/lib/*/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "${pc_dirs}")
find_program(PKG_CONFIG pkg-config REQUIRED)
run(${WORK_DIR} ${PKG_CONFIG} --cflags korvane korvane-render)
if(out MATCHES "-std=")
  message(FATAL_ERROR "the .pc files set the language standard: ${out}")
endif()
set(pc ${WORK_DIR}/pkg-config)
file(MAKE_DIRECTORY ${pc})
file(COPY_FILE ${CONSUMER_DIR}/app.cpp ${pc}/app.cpp)
run(${pc} sh -c "${readme_pkg_config}")
# A shared library outside the loader's paths is found through LD_LIBRARY_PATH, as a user would set it.
file(GLOB lib_dirs ${prefix}/lib ${prefix}/lib/*-linux-gnu)
string(REPLACE ";" ":" lib_path "${lib_dirs}")
run(${pc} ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${lib_path} ./app)
expect_app_ran(${pc})
