# trudgemere_layer(NAME [MACHINE posix|browser] [USES layer...] [SOURCES file...]
#                  [TESTS file...])
#
# Declares one layer of src/: the folder src/NAME, its library
# trudgemere_NAME built from SOURCES (paths relative to src/NAME), and the
# layers right below it that it USES. A layer may include its own headers and
# those of every layer below it, directly or through the layers it uses, and
# no other: the include check (check_layers.cmake, run by `make test`) reads
# every #include line against these declarations, so the USES lists are the
# one place where the order of the layers is kept. TESTS are the layer's
# tests, gathered into the test program. A layer with a MACHINE is the code
# of that machine and is built only for it (the browser build is the one
# made with emscripten); every other layer is portable core code, which the
# include check also keeps from the operating system's own headers.
function(trudgemere_layer name)
  cmake_parse_arguments(layer "" "MACHINE" "USES;SOURCES;TESTS" ${ARGN})
  string(REPLACE ";" "," uses_text "${layer_USES}")
  set_property(GLOBAL APPEND PROPERTY TRUDGEMERE_LAYERS "${name}=${uses_text}=${layer_MACHINE}")
  if(EMSCRIPTEN)
    set(machine browser)
  else()
    set(machine posix)
  endif()
  if(layer_MACHINE AND NOT layer_MACHINE STREQUAL machine)
    return()
  endif()
  set(folder ${TRUDGEMERE_SOURCE_ROOT}/${name})
  set(target trudgemere_${name})
  list(TRANSFORM layer_SOURCES PREPEND ${folder}/)
  list(TRANSFORM layer_TESTS PREPEND ${folder}/)
  set(uses)
  foreach(lower ${layer_USES})
    list(APPEND uses trudgemere_${lower})
  endforeach()
  if(layer_SOURCES)
    add_library(${target} STATIC ${layer_SOURCES})
    target_include_directories(${target} PUBLIC ${TRUDGEMERE_SOURCE_ROOT})
    target_link_libraries(${target} PUBLIC ${uses})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${TRUDGEMERE_SOURCE_ROOT})
    target_link_libraries(${target} INTERFACE ${uses})
  endif()
  set_property(GLOBAL APPEND PROPERTY TRUDGEMERE_TEST_SOURCES ${layer_TESTS})
endfunction()

# Writes the declared layers to `file`, one "name=lower,lower=machine" line each,
# for the include check.
function(trudgemere_write_layers file)
  get_property(layers GLOBAL PROPERTY TRUDGEMERE_LAYERS)
  list(JOIN layers "\n" text)
  file(WRITE ${file} "${text}\n")
endfunction()
