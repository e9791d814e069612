# The include check: every #include of every file under SOURCE_ROOT against
# the layers declared in LAYERS (written by trudgemere_write_layers).
#
#   cmake -DSOURCE_ROOT=src -DLAYERS=build/layers.txt -P cmake/check_layers.cmake
#
# A file in folder F may include "F/..." and "L/..." for every layer L below
# F (the layers F uses, and theirs in turn); a name without a folder only
# from F itself. Tests (*_test.cpp, *_test_support.h) stand on top of every
# layer, as the files directly in SOURCE_ROOT (the programs) do, and are not
# checked. Portable layers (those with no machine of their own) may not
# include the operating system's or the browser's headers either. Every
# folder must be a declared layer. Fails naming each include that breaks a rule.
cmake_minimum_required(VERSION 3.20)
if(NOT SOURCE_ROOT OR NOT LAYERS)
  message(FATAL_ERROR "usage: cmake -DSOURCE_ROOT=DIR -DLAYERS=FILE -P check_layers.cmake")
endif()

get_filename_component(SOURCE_ROOT "${SOURCE_ROOT}" ABSOLUTE)

# Headers that belong to a machine, not to portable code.
set(machine_headers
  "unistd.h" "fcntl.h" "termios.h" "signal.h" "csignal" "poll.h" "dirent.h" "pwd.h"
  "sys/[a-z_]+.h" "emscripten.h" "emscripten/[a-z_]+.h")

file(STRINGS ${LAYERS} declarations)
set(layers)
foreach(declaration ${declarations})
  string(REPLACE "=" ";" parts "${declaration};;")
  list(GET parts 0 name)
  list(GET parts 1 uses)
  list(GET parts 2 machine)
  string(REPLACE "," ";" uses "${uses}")
  list(APPEND layers ${name})
  set(uses_${name} ${uses})
  set(machine_${name} "${machine}")
endforeach()

# Every layer below `name`, through the layers it uses.
function(layers_below name result)
  set(below)
  set(todo ${uses_${name}})
  while(todo)
    list(POP_FRONT todo lower)
    if(NOT lower IN_LIST below)
      list(APPEND below ${lower})
      list(APPEND todo ${uses_${lower}})
    endif()
  endwhile()
  set(${result} ${below} PARENT_SCOPE)
endfunction()

set(faults)
file(GLOB_RECURSE files RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/*.h ${SOURCE_ROOT}/*.cpp)
list(SORT files)
foreach(file ${files})
  if(file MATCHES "_test\\.cpp$|_test_support\\.h$" OR NOT file MATCHES "/")
    continue()
  endif()
  string(REGEX REPLACE "/.*" "" folder "${file}")
  if(NOT folder IN_LIST layers)
    list(APPEND faults "${file}: the folder ${folder}/ is not a declared layer (src/CMakeLists.txt)")
    continue()
  endif()
  layers_below(${folder} below)
  file(STRINGS ${SOURCE_ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(included "${CMAKE_MATCH_1}")
      if(included MATCHES "^([^/]+)/")
        set(target_folder "${CMAKE_MATCH_1}")
        if(NOT target_folder STREQUAL folder AND NOT target_folder IN_LIST below)
          list(APPEND faults "${file}: includes \"${included}\", but ${folder}/ does not stand on ${target_folder}/")
        endif()
      else()
        get_filename_component(directory ${SOURCE_ROOT}/${file} DIRECTORY)
        if(NOT EXISTS ${directory}/${included})
          list(APPEND faults "${file}: includes \"${included}\", which is not in ${folder}/ (name its folder)")
        endif()
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>" AND NOT machine_${folder})
      set(included "${CMAKE_MATCH_1}")
      foreach(pattern ${machine_headers})
        if(included MATCHES "^${pattern}$")
          list(APPEND faults "${file}: includes <${included}>, a machine's header, in portable code")
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults count)
  list(JOIN faults "\n  " listed)
  message(FATAL_ERROR "${count} include(s) break the layers:\n  ${listed}")
endif()
list(LENGTH files count)
message(STATUS "layers: ${count} files, every include looks down")
