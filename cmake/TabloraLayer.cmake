# One static library per layer. A layer sees only its own headers and those of the layers it links: each
# layer's folders are exposed through links under build/layers/<target>/, and nothing adds src/ itself to
# an include path, so including a higher layer's header fails to compile.
#
#   tablora_layer(<target> DIRS <folder under src>... [EXCLUDE <folder under src>...] [DEPS <targets>...])
#
# EXCLUDE leaves out the sources of a sub-folder that is a layer of its own (below this one).
function(tablora_layer target)
  cmake_parse_arguments(L "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
  set(inc ${CMAKE_BINARY_DIR}/layers/${target})
  set(srcs)
  foreach(dir ${L_DIRS})
    get_filename_component(parent ${inc}/${dir} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${inc}/${dir})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${dir} ${inc}/${dir} SYMBOLIC)
    endif()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  foreach(dir ${L_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/src/${dir}/")
  endforeach()
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${inc})
    target_link_libraries(${target} PUBLIC ${L_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${inc})
    target_link_libraries(${target} INTERFACE ${L_DEPS})
  endif()
endfunction()
