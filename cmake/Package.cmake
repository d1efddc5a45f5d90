# Debian packages of the project, made from a build with
#   cpack -G DEB
# colorlist-workbench: the program with its menu entry, icon, AppStream
#   metadata and manual page; its Depends come from the shared libraries it
#   links (dpkg-shlibdeps).
# libcolorlist-dev: the component's static libraries, headers and CMake
#   package. The libraries are static, so the program needs none of it and
#   a user who only runs the workbench does not get headers.
# colorlist-designer-plugin: the list widget in Qt Designer's widget box, a
#   shared module of its own whose Depends come from what it links (built
#   where Qt's Designer files are installed).
#
# Included before Install.cmake: everything installed without a component
# of its own belongs to the development package.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME dev)

# The libraries and the CMake package go to the multiarch folder
# (lib/x86_64-linux-gnu on amd64), where Debian keeps them and where
# find_package looks, for the package's /usr and any other prefix alike;
# GNUInstallDirs picks it only when the build was configured for /usr.
if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
  set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE})
endif()

set(COLORLIST_PACKAGE_DOC_WORKBENCH ${CMAKE_INSTALL_DATADIR}/doc/colorlist-workbench)
set(COLORLIST_PACKAGE_DOC_DEV ${CMAKE_INSTALL_DATADIR}/doc/libcolorlist-dev)
set(COLORLIST_PACKAGE_DOC_DESIGNER ${CMAKE_INSTALL_DATADIR}/doc/colorlist-designer-plugin)
set(COLORLIST_PACKAGE_COMPONENTS workbench dev)
if(TARGET colorlist_designer)
  list(APPEND COLORLIST_PACKAGE_COMPONENTS designer)
endif()

# Debian wants the changelog and the manual page compressed with gzip -9n:
# without the name and time stamp the package builds the same every time.
find_program(COLORLIST_GZIP gzip)
set(COLORLIST_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)
function(colorlist_gzip source target)
  add_custom_command(OUTPUT ${COLORLIST_PACKAGING_OUT}/${target}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${COLORLIST_PACKAGING_OUT}
    COMMAND ${COLORLIST_GZIP} -9nc ${source} > ${COLORLIST_PACKAGING_OUT}/${target}
    DEPENDS ${source} VERBATIM)
endfunction()
if(COLORLIST_GZIP)
  colorlist_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog changelog.gz)
  colorlist_gzip(${PROJECT_SOURCE_DIR}/packaging/colorlist-workbench.1 colorlist-workbench.1.gz)
  add_custom_target(colorlist_packaging_files ALL DEPENDS
    ${COLORLIST_PACKAGING_OUT}/changelog.gz ${COLORLIST_PACKAGING_OUT}/colorlist-workbench.1.gz)
  install(FILES ${COLORLIST_PACKAGING_OUT}/colorlist-workbench.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT workbench)
  install(FILES ${COLORLIST_PACKAGING_OUT}/changelog.gz DESTINATION ${COLORLIST_PACKAGE_DOC_WORKBENCH} COMPONENT workbench)
  install(FILES ${COLORLIST_PACKAGING_OUT}/changelog.gz DESTINATION ${COLORLIST_PACKAGE_DOC_DEV} COMPONENT dev)
  if(TARGET colorlist_designer)
    install(FILES ${COLORLIST_PACKAGING_OUT}/changelog.gz DESTINATION ${COLORLIST_PACKAGE_DOC_DESIGNER} COMPONENT designer)
  endif()
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${COLORLIST_PACKAGE_DOC_WORKBENCH} COMPONENT workbench)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${COLORLIST_PACKAGE_DOC_DEV} COMPONENT dev)
if(TARGET colorlist_designer)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${COLORLIST_PACKAGE_DOC_DESIGNER} COMPONENT designer)
endif()
# The software centre finds the program by its AppStream metadata; the file
# is named after its id, read from the file itself so that the two cannot
# drift apart.
file(STRINGS ${PROJECT_SOURCE_DIR}/app/colorlist-workbench.metainfo.xml COLORLIST_APPSTREAM_ID
  REGEX "^  <id>[^<]+</id>$" LIMIT_COUNT 1)
string(REGEX REPLACE "^  <id>([^<]+)</id>$" "\\1" COLORLIST_APPSTREAM_ID "${COLORLIST_APPSTREAM_ID}")
if(NOT COLORLIST_APPSTREAM_ID)
  message(FATAL_ERROR "app/colorlist-workbench.metainfo.xml has no <id> line")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/colorlist-workbench.metainfo.xml)
install(FILES ${PROJECT_SOURCE_DIR}/app/colorlist-workbench.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME ${COLORLIST_APPSTREAM_ID}.metainfo.xml
  COMPONENT workbench)

set(CPACK_PACKAGE_NAME colorlist)
set(CPACK_PACKAGE_VENDOR "The ColorList developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The ColorList developers <colorlist@example.org>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL ${COLORLIST_PACKAGE_COMPONENTS})
set(CPACK_GENERATOR DEB)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_WORKBENCH_PACKAGE_NAME colorlist-workbench)
set(CPACK_DEBIAN_WORKBENCH_PACKAGE_SECTION devel)
# Qt's own Russian texts for its dialogs, and a font with Cyrillic letters.
set(CPACK_DEBIAN_WORKBENCH_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-core")
set(CPACK_DEBIAN_WORKBENCH_DESCRIPTION "workbench for the styles of a coloured multi-column list
The workbench shows sample rows in seven demo styles of the ColorList
component: coloured, multi-column lists with sub-lines, grouped rows and
number bases. It creates and changes styles in a dialog, loads and saves
binary and text style files, loads row files, edits rows and prints the
list page by page. Its user interface is Russian.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libcolorlist-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_SHLIBDEPS OFF)
# The CMake package finds Qt's Widgets and PrintSupport, and the static
# libraries link them. Qt's Gui package looks for XKB and reports it
# missing at every configure of a client without libxkbcommon-dev, which
# qt6-base-dev does not bring.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "qt6-base-dev (>= 6.4), libxkbcommon-dev")
set(CPACK_DEBIAN_DEV_DESCRIPTION "coloured multi-column list component for Qt 6 (development files)
ColorList shows an array of texts as a coloured, multi-column list on a Qt
widget, each text cut into column values at a separator, styled from one
table of styles. This package holds its static libraries, C++ headers and
CMake package: find_package(ColorList) and link ColorList::ColorList.")

set(CPACK_DEBIAN_DESIGNER_PACKAGE_NAME colorlist-designer-plugin)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_RECOMMENDS "libcolorlist-dev, qt6-tools-dev-tools")
set(CPACK_DEBIAN_DESIGNER_DESCRIPTION "Qt Designer plugin for the ColorList list widget
Shows colorlist::ColorListWidget in Qt Designer's widget box, with its
properties (current style, separator, wheel switches) editable in forms.
Programs that use such a form build against libcolorlist-dev.")

include(CPack)
