target_sources(korvane PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/detail/ImportFile.hpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/ImportFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReadDataBaseFromExcellTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReadDataBaseFromExcellPumps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReadDataBaseFromExcellTranslation.cpp)
