# The API reference, made by Doxygen from the public headers and the
# getting-started page:
#   cmake --build build --target docs        -> build/docs/api/html/index.html
# The check that every public class and member of every public header is
# documented, with warnings as errors (CI runs it through ctest, or directly):
#   cmake --build build --target docs-check
# It covers exactly the public headers of cmake/PublicHeaders.cmake, the
# ones installed: an internal header is no part of the reference. A namespace
# or file without a comment of its own hides its members from the check:
# each namespace and header carries one.

find_package(Doxygen QUIET)
if(NOT DOXYGEN_FOUND)
  message(STATUS "Doxygen not found: no docs target (apt-get install doxygen)")
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/PublicHeaders.cmake)
set(COLORLIST_DOCS_HEADERS "")
foreach(header ${COLORLIST_PUBLIC_HEADERS})
  list(APPEND COLORLIST_DOCS_HEADERS ${PROJECT_SOURCE_DIR}/${header})
endforeach()
foreach(header ${COLORLIST_TOP_PUBLIC_HEADERS})
  list(APPEND COLORLIST_DOCS_HEADERS ${PROJECT_SOURCE_DIR}/cmake/public/${header})
endforeach()

set(COLORLIST_DOCS_PAGE ${PROJECT_SOURCE_DIR}/docs/getting-started.md)

# One Doxyfile per run, from the same template: the reference shows every
# header, the check only complains.
function(colorlist_doxyfile out output_dir headers extract_all warn_as_error)
  list(JOIN headers " " DOXY_INPUT)
  set(DOXY_INPUT "${COLORLIST_DOCS_PAGE} ${DOXY_INPUT}")
  set(DOXY_OUTPUT ${output_dir})
  set(DOXY_EXTRACT_ALL ${extract_all})
  set(DOXY_WARN_AS_ERROR ${warn_as_error})
  set(DOXY_STRIP ${PROJECT_SOURCE_DIR})
  set(DOXY_VERSION ${PROJECT_VERSION})
  configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${out} @ONLY)
endfunction()

colorlist_doxyfile(${PROJECT_BINARY_DIR}/docs/Doxyfile ${PROJECT_BINARY_DIR}/docs/api
  "${COLORLIST_DOCS_HEADERS}" YES NO)
colorlist_doxyfile(${PROJECT_BINARY_DIR}/docs/Doxyfile.check ${PROJECT_BINARY_DIR}/docs/check
  "${COLORLIST_DOCS_HEADERS}" NO FAIL_ON_WARNINGS)

add_custom_target(docs
  COMMAND ${DOXYGEN_EXECUTABLE} ${PROJECT_BINARY_DIR}/docs/Doxyfile
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "API reference in ${PROJECT_BINARY_DIR}/docs/api/html"
  VERBATIM)
add_custom_target(docs-check
  COMMAND ${DOXYGEN_EXECUTABLE} ${PROJECT_BINARY_DIR}/docs/Doxyfile.check
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "Every documented public member, warnings as errors"
  VERBATIM)
if(COLORLIST_TESTS)
  add_test(NAME api_reference_documents_every_public_member
    COMMAND ${DOXYGEN_EXECUTABLE} ${PROJECT_BINARY_DIR}/docs/Doxyfile.check
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endif()
