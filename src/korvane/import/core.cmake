target_sources(korvane PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ReadDataBaseFromExcell.cpp)
target_sources(korvane PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}/src FILES
  ${CMAKE_CURRENT_LIST_DIR}/ReadDataBaseFromExcell.hpp)
