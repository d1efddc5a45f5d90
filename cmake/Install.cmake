# Installs the workbench, the component's libraries with their public headers
# and a CMake package, so that another project can
#   find_package(ColorList) and link ColorList::ColorList.
include(CMakePackageConfigHelpers)

set_target_properties(colorlist_engine PROPERTIES EXPORT_NAME Engine OUTPUT_NAME colorlist-engine)
set_target_properties(colorlist_control PROPERTIES EXPORT_NAME Control OUTPUT_NAME colorlist-control)
set_target_properties(colorlist_platform PROPERTIES EXPORT_NAME Platform OUTPUT_NAME colorlist-platform)
set_target_properties(colorlist_widget PROPERTIES EXPORT_NAME Widget OUTPUT_NAME colorlist-widget)
set_target_properties(colorlist_files PROPERTIES EXPORT_NAME Files OUTPUT_NAME colorlist-files)

# The one target a client links: the list widget, the control, the engine,
# the Qt surface, scroll bar and printer, and the style and row files.
add_library(colorlist_component INTERFACE)
set_target_properties(colorlist_component PROPERTIES EXPORT_NAME ColorList)
target_link_libraries(colorlist_component INTERFACE colorlist_widget colorlist_control colorlist_platform colorlist_files)
add_library(ColorList::ColorList ALIAS colorlist_component)

install(TARGETS colorlist-workbench RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT workbench)
install(TARGETS colorlist_engine colorlist_control colorlist_platform colorlist_widget colorlist_files colorlist_component
  EXPORT ColorListTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
# A stripped install (cpack, cmake --install --strip) strips the static
# libraries of their debug info too, which install(TARGETS) leaves in them:
# without it they are several times the size of their code. Their symbols
# stay, so a client still links them.
set(COLORLIST_LIBDIR ${CMAKE_INSTALL_LIBDIR})
set(COLORLIST_STRIP ${CMAKE_STRIP})
string(CONFIGURE [[
  if(CMAKE_INSTALL_DO_STRIP AND NOT "@COLORLIST_STRIP@" STREQUAL "")
    file(GLOB colorlist_archives "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@COLORLIST_LIBDIR@/libcolorlist-*.a")
    foreach(archive IN LISTS colorlist_archives)
      execute_process(COMMAND "@COLORLIST_STRIP@" --strip-debug "${archive}" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
]] colorlist_strip_archives @ONLY)
install(CODE "${colorlist_strip_archives}" COMPONENT dev)
# Only the headers of the public list (cmake/PublicHeaders.cmake), each in
# its folder under one folder of its own, so that a client's own engine/ or
# platform/ headers cannot be mistaken for the component's: the include root
# is the include folder itself and every include names colorlist/.
include(${CMAKE_CURRENT_LIST_DIR}/PublicHeaders.cmake)
foreach(header ${COLORLIST_PUBLIC_HEADERS})
  get_filename_component(dir ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/colorlist/${dir})
endforeach()
foreach(header ${COLORLIST_TOP_PUBLIC_HEADERS})
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/public/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/colorlist)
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
  install(FILES ${PROJECT_SOURCE_DIR}/app/colorlist-workbench.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
    COMPONENT workbench)
endif()
if(EXISTS ${PROJECT_SOURCE_DIR}/app/icons/colorlist-workbench.svg)
  install(FILES ${PROJECT_SOURCE_DIR}/app/icons/colorlist-workbench.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT workbench)
endif()
