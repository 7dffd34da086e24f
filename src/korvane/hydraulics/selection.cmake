# Catalogue selection and ranking for a duty point.
target_sources(korvane PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CandidateRanking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NearMiss.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PumpSelector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VariableSpeedSelector.cpp)
target_sources(korvane PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}/src FILES
  ${CMAKE_CURRENT_LIST_DIR}/CandidateRanking.hpp
  ${CMAKE_CURRENT_LIST_DIR}/NearMiss.hpp
  ${CMAKE_CURRENT_LIST_DIR}/PumpSelector.hpp
  ${CMAKE_CURRENT_LIST_DIR}/VariableSpeedSelector.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sSpeedSelectedPump.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sOverlappingMinMax.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sRankedCandidate.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sSelectedPump.hpp)
