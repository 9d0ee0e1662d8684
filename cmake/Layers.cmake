# The folders of the product are layers, each a library that links only what lies below it:
#   component -> kiln -> gfx and oc (siblings); oc -> oclib; gfx -> controls; controls and oc -> forms -> app.
# A target's include root holds links to its own folder alone, so a header of a higher layer is
# not found and an include that points up the stack does not compile. Declarations that a lower
# layer needs from a higher folder (the outside parts' interfaces) are header-only targets.

# Puts links to `paths` (folders or files, relative to the project root) into the target's own
# include root and adds that root with the given scope.
function(vantor_expose target scope)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  foreach(path ${ARGN})
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# A layer: a static library of the folder of that name, seeing its own headers and those of the
# targets it links.
function(vantor_layer name)
  cmake_parse_arguments(L "" "" "LINKS" ${ARGN})
  add_library(${name} STATIC)
  vantor_expose(${name} PUBLIC ${name})
  target_link_libraries(${name} PUBLIC ${L_LINKS})
  vantor_warnings(${name})
endfunction()

# Header-only declarations shared across layers.
function(vantor_headers name)
  add_library(${name} INTERFACE)
  vantor_expose(${name} INTERFACE ${ARGN})
endfunction()
