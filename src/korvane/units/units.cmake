target_sources(korvane PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}/src FILES
  ${CMAKE_CURRENT_LIST_DIR}/UnitType.hpp
  ${CMAKE_CURRENT_LIST_DIR}/Quantity.hpp
  ${CMAKE_CURRENT_LIST_DIR}/UnitNames.hpp
  ${CMAKE_CURRENT_LIST_DIR}/Units.hpp
  ${CMAKE_CURRENT_LIST_DIR}/Conversion.hpp
  ${CMAKE_CURRENT_LIST_DIR}/Speeds.hpp
  ${CMAKE_CURRENT_LIST_DIR}/Settings.hpp
  ${CMAKE_CURRENT_LIST_DIR}/DefaultUnits.hpp
  ${CMAKE_CURRENT_LIST_DIR}/TextFile.hpp)
target_sources(korvane PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Units.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UnitNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Conversion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Speeds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DefaultUnits.cpp)
