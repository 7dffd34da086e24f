target_sources(korvane PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ImportFile.hpp
  ${CMAKE_CURRENT_LIST_DIR}/ImportFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReadDataBaseFromExcellTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReadDataBaseFromExcellPumps.cpp)
