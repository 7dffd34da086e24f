# Motor sizing and choice; coupling, baseplate and construction lookups of a chosen pump.
target_sources(korvane PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/detail/Transmission.hpp
  ${CMAKE_CURRENT_LIST_DIR}/AreaClass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Derating.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Energy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Lookups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MotorSelection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MotorEfficiency.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MotorSizing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PowerRating.cpp)
target_sources(korvane PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}/src FILES
  ${CMAKE_CURRENT_LIST_DIR}/AreaClass.hpp
  ${CMAKE_CURRENT_LIST_DIR}/Energy.hpp
  ${CMAKE_CURRENT_LIST_DIR}/MotorEfficiency.hpp
  ${CMAKE_CURRENT_LIST_DIR}/PowerRating.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sMotorSelector.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sMotorSelected.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sMotorSpec.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sPumpDimensionOH.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sTechnicalOH.hpp)
