# Helpers shared by the layer builds.

# zorvan_layer(<name> <dir> [DEPENDS libs...]): a static library of every .cpp under <dir>.
function(zorvan_layer name dir)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARG_DEPENDS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()
endfunction()

# zorvan_use_engine(<target>): links the engine into a program. The pack plugs its classes in
# at start-up, so it is linked as objects (never dropped by the linker) when it exists.
function(zorvan_use_engine target)
  foreach(lib zorvan_translator zorvan_algebra zorvan_parsing zorvan_core)
    if(TARGET ${lib})
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
  endforeach()
  if(TARGET zorvan_pack)
    target_link_libraries(${target} PRIVATE zorvan_pack)
  endif()
endfunction()
