# Checks that every include of the component points down its layers:
#   engine/                     the C++ standard library and engine/
#   control/                    that and engine/
#   files/                      that and engine/
#   platform/                   Qt, engine/ (whose interfaces it implements)
#   widget/                     Qt, engine/, control/, files/, platform/
# Nothing of the component includes app/: the component is installed and
# used without the workbench. Quoted and angled includes are read alike;
# "colorlist/<folder>/..." names its folder, and a path relative to the
# including file ("Foo.h", "../app/Foo.h") counts as the folder it reaches.
#   cmake -DROOT=<source tree> -P check_layering.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P check_layering.cmake")
endif()
get_filename_component(ROOT ${ROOT} ABSOLUTE)

set(layers engine control files platform widget app)
set(std_only engine control files)
set(may_include_engine engine)
set(may_include_control control engine)
set(may_include_files files engine)
set(may_include_platform platform engine)
set(may_include_widget widget control files platform engine)

# The folder of the component an include reaches, or "" when it reaches none
# (the standard library, Qt, or something else outside the tree).
function(reached_layer out file included)
  set(layer "")
  if(included MATCHES "^colorlist/([^/]+)/")
    set(layer ${CMAKE_MATCH_1})
  else()
    get_filename_component(dir ${file} DIRECTORY)
    get_filename_component(target ${dir}/${included} ABSOLUTE)
    file(RELATIVE_PATH inside ${ROOT} ${target})
    # A bare name is a header of the file's own folder only when it is there;
    # a path names the folder it reaches, there or not.
    if((EXISTS ${target} OR included MATCHES "/") AND NOT inside MATCHES "^\\.\\./"
       AND inside MATCHES "^([^/]+)/")
      set(layer ${CMAKE_MATCH_1})
    elseif(included MATCHES "(^|/)app/")
      set(layer app)
    endif()
  endif()
  if(NOT layer IN_LIST layers)
    set(layer "")
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

# True for a header of the C++ standard library as a std-only layer may use
# it: <vector>, <cstdint>; no .h, no Qt class, no folder.
function(is_standard_header out included)
  if(included MATCHES "\\.h$" OR included MATCHES "^Q" OR included MATCHES "/")
    set(${out} FALSE PARENT_SCOPE)
  else()
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

set(bad "")
foreach(layer engine control files platform widget)
  file(GLOB_RECURSE sources ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  foreach(f ${sources})
    file(RELATIVE_PATH shown ${ROOT} ${f})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(l ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"].*" "\\1\\2" h "${l}")
      string(SUBSTRING "${h}" 0 1 delimiter)
      string(SUBSTRING "${h}" 1 -1 included)
      if(delimiter STREQUAL "<" AND NOT included MATCHES "^colorlist/")
        set(reached "")
        if(included MATCHES "^app/")
          set(reached app)
        endif()
      else()
        reached_layer(reached ${f} "${included}")
      endif()
      if(reached STREQUAL "app")
        list(APPEND bad "${shown}: includes the workbench: ${included}")
      elseif(reached)
        if(NOT reached IN_LIST may_include_${layer})
          list(APPEND bad "${shown}: ${layer}/ must not include ${reached}/: ${included}")
        endif()
      elseif(layer IN_LIST std_only)
        is_standard_header(standard "${included}")
        if(delimiter STREQUAL "\"" OR NOT standard)
          list(APPEND bad "${shown}: ${layer}/ uses the standard library only: ${included}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(bad)
  string(REPLACE ";" "\n" bad "${bad}")
  message(FATAL_ERROR "Includes that point up or across the component's layers:\n${bad}")
endif()
