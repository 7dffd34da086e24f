target_sources(korvane PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Catalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SqlQuery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SqlTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/SqlConnection.hpp
  ${CMAKE_CURRENT_LIST_DIR}/PumpTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TranslatePumpName.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pumps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PumpRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PumpEnvelopes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/PumpEnvelopes.hpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/PumpCurveColumns.hpp
  ${CMAKE_CURRENT_LIST_DIR}/PumpCurveStorage.cpp)
target_sources(korvane PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}/src FILES
  ${CMAKE_CURRENT_LIST_DIR}/Catalogue.hpp
  ${CMAKE_CURRENT_LIST_DIR}/SqlQuery.hpp
  ${CMAKE_CURRENT_LIST_DIR}/SqlTable.hpp
  ${CMAKE_CURRENT_LIST_DIR}/Table.hpp
  ${CMAKE_CURRENT_LIST_DIR}/PumpTypes.hpp
  ${CMAKE_CURRENT_LIST_DIR}/TranslatePumpName.hpp
  ${CMAKE_CURRENT_LIST_DIR}/DataBase.hpp
  ${CMAKE_CURRENT_LIST_DIR}/Pumps.hpp
  ${CMAKE_CURRENT_LIST_DIR}/PumpRows.hpp)
