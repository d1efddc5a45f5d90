# Installs the build into a scratch prefix, then checks its headers as a
# client sees them:
#  - exactly the headers of the public list are installed, nothing beside;
#  - each compiles alone (tests/package/headers/CMakeLists.txt).
# With -DPLANT=ON it first plants a header that is on no list and does not
# compile, and passes only when both checks refuse it: the checks themselves
# are tested.
#   cmake -DBUILD=<build> -DWORK=<scratch> -DEXPECTED=<file of include names>
#         -DPROJECT=<this folder> -DGENERATOR=<generator> [-DCXX=<compiler>]
#         [-DQT_DIR=<Qt6_DIR>] [-DPLANT=ON] -P check_installed_headers.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed:\n${out}")
endif()

set(planted colorlist/engine/PlantedBroken.h)
if(PLANT)
  file(WRITE ${prefix}/include/${planted}
    "#pragma once\n#include \"colorlist/engine/NoSuchHeader.h\"\n")
endif()

set(problems "")

# 1. The installed headers against the list.
file(STRINGS ${EXPECTED} expected)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${prefix}/include ${prefix}/include/*)
foreach(header ${installed})
  if(NOT header IN_LIST expected)
    list(APPEND problems "installed but on no public list: ${header}")
  endif()
endforeach()
foreach(header ${expected})
  if(NOT header IN_LIST installed)
    list(APPEND problems "on the public list but not installed: ${header}")
  endif()
endforeach()

# 2. Each installed header compiled alone; every failure is reported, not
# only the first.
set(client ${WORK}/client)
set(args -S ${PROJECT} -B ${client} -G ${GENERATOR} -DINCLUDE_ROOT=${prefix}/include)
if(CXX)
  list(APPEND args -DCMAKE_CXX_COMPILER=${CXX})
endif()
if(QT_DIR)
  list(APPEND args -DQt6_DIR=${QT_DIR})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring the client of the installed headers failed:\n${out}")
endif()
if(GENERATOR MATCHES "Ninja")
  set(keep_going -k 0)
else()
  set(keep_going -k)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${client} -j 4 -- ${keep_going}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  string(REGEX MATCHALL "alone/[A-Za-z0-9_]+\\.cpp\\.o" failed "${out}")
  list(REMOVE_DUPLICATES failed)
  list(APPEND problems "headers that do not compile alone (${failed}):\n${out}")
endif()

if(PLANT)
  string(MAKE_C_IDENTIFIER ${planted} planted_source)
  string(FIND "${problems}" "installed but on no public list: ${planted}" listed)
  string(FIND "${problems}" "alone/${planted_source}.cpp" compiled)
  file(REMOVE_RECURSE ${WORK})
  if(listed EQUAL -1 OR compiled EQUAL -1)
    string(REPLACE ";" "\n" problems "${problems}")
    message(FATAL_ERROR "a planted broken header was not refused by both checks "
      "(list: ${listed}, compile: ${compiled}); they found:\n${problems}")
  endif()
  return()
endif()

file(REMOVE_RECURSE ${WORK})
if(problems)
  string(REPLACE ";" "\n" problems "${problems}")
  message(FATAL_ERROR "The installed headers are not what a client needs:\n${problems}")
endif()
