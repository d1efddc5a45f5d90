# Fails when a text the component shows through tr() has no finished
# translation in a shipped .ts file: lupdate gathers the texts of the
# component's folders into a scratch copy of each, and lrelease must then
# count no unfinished one.
#   cmake -DROOT=<source tree> -DWORK=<scratch> -DLUPDATE=<lupdate> -DLRELEASE=<lrelease> -P check_translations.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB shipped ${ROOT}/translations/*.ts)
if(NOT shipped)
  message(FATAL_ERROR "no translations in ${ROOT}/translations")
endif()
set(bad "")
foreach(ts ${shipped})
  get_filename_component(name ${ts} NAME)
  file(REMOVE_RECURSE ${WORK})
  file(COPY ${ts} DESTINATION ${WORK})
  execute_process(COMMAND ${LUPDATE} -silent engine control files platform widget -ts ${WORK}/${name}
    WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${name}:\n${out}")
  endif()
  execute_process(COMMAND ${LRELEASE} ${WORK}/${name} -qm ${WORK}/check.qm
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out MATCHES " 0 unfinished" OR out MATCHES "untranslated")
    list(APPEND bad "${name}: ${out}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
if(bad)
  string(REPLACE ";" "\n" bad "${bad}")
  message(FATAL_ERROR "Component texts without their translation (add them to translations/):\n${bad}")
endif()
