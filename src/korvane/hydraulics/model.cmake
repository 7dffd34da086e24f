# Pump model: numeric toolkit, impeller curve, pump, viscosity correction, performance and rating.
target_sources(korvane PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/detail/FactorScope.hpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/PumpModel.hpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartScales.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Maths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detail/PumpModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RatingFigures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShaftPower.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpeedChange.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NpshAvailable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PumpSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemCurve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Water.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sPumpCurve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sPump.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sPumpPerformance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sPumpRating.cpp)
target_sources(korvane PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}/src FILES
  ${CMAKE_CURRENT_LIST_DIR}/ChartScales.hpp
  ${CMAKE_CURRENT_LIST_DIR}/CurveRecords.hpp
  ${CMAKE_CURRENT_LIST_DIR}/Maths.hpp
  ${CMAKE_CURRENT_LIST_DIR}/RatingFigures.hpp
  ${CMAKE_CURRENT_LIST_DIR}/ShaftPower.hpp
  ${CMAKE_CURRENT_LIST_DIR}/SpeedChange.hpp
  ${CMAKE_CURRENT_LIST_DIR}/NpshAvailable.hpp
  ${CMAKE_CURRENT_LIST_DIR}/PumpSet.hpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemCurve.hpp
  ${CMAKE_CURRENT_LIST_DIR}/Water.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sIndexSelector.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sPump.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sPumpCurve.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sPumpSelector.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sPumpSpec.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sViscosityFactors.hpp)
