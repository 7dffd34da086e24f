# Project records, their defaults, Persian dates and material and spare-part presets.
target_sources(korvane PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FarsiDate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectDate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PriceList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Quotation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemRating.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemUnits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemDataSheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sProjectInformation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sProjectMaterials.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sProjectProcessData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sProjectSiteConditions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sProjectSpareParts.cpp)
target_sources(korvane PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}/src FILES
  ${CMAKE_CURRENT_LIST_DIR}/FarsiDate.hpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectDate.hpp
  ${CMAKE_CURRENT_LIST_DIR}/PriceList.hpp
  ${CMAKE_CURRENT_LIST_DIR}/Quotation.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sProjectOffer.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sProjectArrangement.hpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectFile.hpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemRating.hpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemUnits.hpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemDataSheet.hpp
  ${CMAKE_CURRENT_LIST_DIR}/State.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sCustomerInformation.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sProject.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sProjectInformation.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sProjectItem.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sProjectMaterials.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sProjectMotorData.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sProjectProcessData.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sProjectPumpType.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sProjectScopeOfSupply.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sProjectSelector.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sProjectShaftSealingSystem.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sProjectSiteConditions.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sProjectSpareParts.hpp)
# The project file is JSON; the reader is header-only and stays out of the installed interface.
find_package(nlohmann_json REQUIRED)
target_link_libraries(korvane PRIVATE $<BUILD_INTERFACE:nlohmann_json::nlohmann_json>)
