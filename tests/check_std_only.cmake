# Fails when a file of engine/, control/ or files/ includes anything but the
# C++ standard library and the project's own headers, or when any file of
# the component (those three, platform/ and widget/) includes the workbench: the
# component is installed and used without app/.
file(GLOB_RECURSE sources ${ROOT}/engine/* ${ROOT}/control/* ${ROOT}/files/*)
set(bad "")
foreach(f ${sources})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<")
  foreach(l ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>.*" "\\1" h "${l}")
    if(h MATCHES "\\.h$" OR h MATCHES "^Q" OR h MATCHES "/")
      list(APPEND bad "${f}: <${h}>")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE component ${ROOT}/engine/* ${ROOT}/control/* ${ROOT}/files/* ${ROOT}/platform/* ${ROOT}/widget/*)
foreach(f ${component})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(l ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" h "${l}")
    # "app/...", "../app/..." and <app/...> all reach into the workbench.
    if(h MATCHES "(^|/)app/")
      list(APPEND bad "${f}: includes the workbench: ${h}")
    endif()
  endforeach()
endforeach()

if(bad)
  string(REPLACE ";" "\n" bad "${bad}")
  message(FATAL_ERROR "Includes the component must not have:\n${bad}")
endif()
