# colorlist_tree_include_root(VAR): makes <build>/include/colorlist a link to
# the source tree and sets VAR to <build>/include, so that the tree's own
# files include the component's headers as "colorlist/engine/Style.h", the
# same spelling that works against the installed headers.
function(colorlist_tree_include_root var)
  get_filename_component(source_root ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/.. ABSOLUTE)
  set(root ${CMAKE_BINARY_DIR}/include)
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/colorlist)
    file(CREATE_LINK ${source_root} ${root}/colorlist SYMBOLIC)
  endif()
  set(${var} ${root} PARENT_SCOPE)
endfunction()
