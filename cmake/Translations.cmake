# The component's own texts (the default wording of its errors, through
# tr()) in other languages: translations/colorlist_<language>.ts, made into
# .qm files by lrelease (Debian's qt6-l10n-tools) into <build>/translations,
# where the workbench finds them beside itself, and installed into
# share/colorlist/translations, where it finds them once installed. A
# program using the component loads them with a QTranslator.
get_target_property(colorlist_qmake Qt6::qmake IMPORTED_LOCATION)
get_filename_component(colorlist_qt_bin ${colorlist_qmake} DIRECTORY)
find_program(COLORLIST_LRELEASE NAMES lrelease lrelease-qt6 HINTS ${colorlist_qt_bin} /usr/lib/qt6/bin)
find_program(COLORLIST_LUPDATE NAMES lupdate lupdate-qt6 HINTS ${colorlist_qt_bin} /usr/lib/qt6/bin)
if(NOT COLORLIST_LRELEASE)
  message(FATAL_ERROR "lrelease not found: the component's translations cannot be made (apt-get install qt6-l10n-tools)")
endif()

set(COLORLIST_TRANSLATIONS ${PROJECT_SOURCE_DIR}/translations/colorlist_ru.ts)
set(COLORLIST_TRANSLATIONS_DIR ${PROJECT_BINARY_DIR}/translations)
set(colorlist_qm_files "")
foreach(ts ${COLORLIST_TRANSLATIONS})
  get_filename_component(name ${ts} NAME_WE)
  set(qm ${COLORLIST_TRANSLATIONS_DIR}/${name}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${COLORLIST_TRANSLATIONS_DIR}
    COMMAND ${COLORLIST_LRELEASE} -silent ${ts} -qm ${qm}
    DEPENDS ${ts}
    COMMENT "Translation ${name}.qm"
    VERBATIM)
  list(APPEND colorlist_qm_files ${qm})
endforeach()
add_custom_target(colorlist_translations ALL DEPENDS ${colorlist_qm_files})
add_dependencies(colorlist-workbench colorlist_translations)
# With the libraries, in the development package: a program built on the
# component loads it; the workbench words its messages itself and only
# takes it when it is there.
install(FILES ${colorlist_qm_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/colorlist/translations COMPONENT dev)
