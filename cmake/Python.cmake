# The Python module: built when pybind11 and the interpreter's headers are there (Debian's pybind11-dev and
# python3-dev), except under the sanitizers, whose runtime a plain interpreter cannot load.
# The system interpreter is the default: Debian's python3-pytest and python3-matplotlib belong to it, while an
# interpreter earlier on PATH (a pyenv or a virtual environment) may lack them. -DPython3_EXECUTABLE=... picks
# another.
if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "The interpreter the Python module is built for")
endif()
find_package(Python3 3.9 QUIET COMPONENTS Interpreter Development.Module)
if(Python3_FOUND)
  find_package(pybind11 2.6 CONFIG QUIET)
endif()
string(FIND "${CMAKE_CXX_FLAGS}" "-fsanitize" korvane_sanitized)
# AUTO is decided at each configure, so a build folder first made without the packages (make demo) builds the
# module once they are installed.
set(KORVANE_BUILD_PYTHON AUTO CACHE STRING
  "Build the korvane Python module: ON, OFF or AUTO (when pybind11 and the Python headers are found)")
set_property(CACHE KORVANE_BUILD_PYTHON PROPERTY STRINGS AUTO ON OFF)
if(KORVANE_BUILD_PYTHON STREQUAL "AUTO")
  if(Python3_FOUND AND pybind11_FOUND AND korvane_sanitized EQUAL -1 AND KORVANE_BUILD_CLI)
    set(KORVANE_BUILD_PYTHON ON)
  else()
    set(KORVANE_BUILD_PYTHON OFF)
  endif()
endif()
if(KORVANE_BUILD_PYTHON)
  if(NOT Python3_FOUND OR NOT pybind11_FOUND)
    message(FATAL_ERROR "KORVANE_BUILD_PYTHON needs pybind11 and the Python headers (pybind11-dev, python3-dev)")
  endif()
  if(NOT KORVANE_BUILD_CLI)
    message(FATAL_ERROR "KORVANE_BUILD_PYTHON needs the service layer, which KORVANE_BUILD_CLI builds")
  endif()
  message(STATUS "Korvane: the Python module is built for ${Python3_EXECUTABLE} (${Python3_VERSION})")
elseif(NOT korvane_sanitized EQUAL -1)
  message(STATUS "Korvane: no Python module under the sanitizers")
endif()
