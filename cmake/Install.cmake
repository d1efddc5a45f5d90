# Installs the workbench, the component's libraries with their public headers
# and a CMake package, so that another project can
#   find_package(ColorList) and link ColorList::ColorList.
include(CMakePackageConfigHelpers)

set_target_properties(colorlist_engine PROPERTIES EXPORT_NAME Engine OUTPUT_NAME colorlist-engine)
set_target_properties(colorlist_control PROPERTIES EXPORT_NAME Control OUTPUT_NAME colorlist-control)
set_target_properties(colorlist_platform PROPERTIES EXPORT_NAME Platform OUTPUT_NAME colorlist-platform)

# The one target a client links: the control, the engine and the Qt surface,
# scroll bar and printer to put it on.
add_library(colorlist_component INTERFACE)
set_target_properties(colorlist_component PROPERTIES EXPORT_NAME ColorList)
target_link_libraries(colorlist_component INTERFACE colorlist_control colorlist_platform)
add_library(ColorList::ColorList ALIAS colorlist_component)

install(TARGETS colorlist-workbench RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS colorlist_engine colorlist_control colorlist_platform colorlist_component
  EXPORT ColorListTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/colorlist)
foreach(dir engine control platform)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/colorlist/${dir}
    FILES_MATCHING PATTERN "*.h")
endforeach()

set(COLORLIST_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ColorList)
install(EXPORT ColorListTargets NAMESPACE ColorList:: DESTINATION ${COLORLIST_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/ColorListConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ColorListConfig.cmake INSTALL_DESTINATION ${COLORLIST_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ColorListConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ColorListConfig.cmake ${PROJECT_BINARY_DIR}/ColorListConfigVersion.cmake
  DESTINATION ${COLORLIST_CMAKE_DIR})

# Desktop integration.
if(EXISTS ${PROJECT_SOURCE_DIR}/app/colorlist-workbench.desktop)
  install(FILES ${PROJECT_SOURCE_DIR}/app/colorlist-workbench.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()
if(EXISTS ${PROJECT_SOURCE_DIR}/app/icons/colorlist-workbench.svg)
  install(FILES ${PROJECT_SOURCE_DIR}/app/icons/colorlist-workbench.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
