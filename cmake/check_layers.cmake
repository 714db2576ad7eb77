# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file under SRC includes a project header of a layer it
# may not use: cmake -DSRC=<folder> -P check_layers.cmake
#
# A layer is a folder under src/; its files may include their own layer's
# headers and those of the layers listed for it here, nothing else of the
# project. The build enforces the same through each library's include root;
# this check also holds where a library links more than it should.
cmake_minimum_required(VERSION 3.20)
if(NOT SRC)
  message(FATAL_ERROR "usage: cmake -DSRC=<folder> -P check_layers.cmake")
endif()

# The system's calls: at the bottom, open to every layer above it.
set(allowed_platform "")
set(allowed_text platform)
set(allowed_tk platform)
set(allowed_store text platform)
set(allowed_io store text platform)
# The printed documents: no window, only the records and their texts.
set(allowed_belge store text platform)
# The spreadsheet readers are a module of their own: the import's cell types only.
set(allowed_io/okuyucu io platform)
set(allowed_ui/main store tk text platform)
set(allowed_ui/forms ui/filter ui/main store tk text platform)
set(allowed_ui/filter ui/main store tk text platform)
set(allowed_ui/reports ui/main belge store tk text platform)
set(allowed_ui/io ui/main io store tk text platform)
set(allowed_app ui/io ui/reports ui/filter ui/forms ui/main io belge store tk text platform)
set(layers platform text tk store belge io io/okuyucu ui/main ui/forms ui/filter ui/reports ui/io app)

# The layer of a path below src/ ("ui/forms/form.h" -> ui/forms): the
# longest layer that is a prefix of its folder.
function(layer_of rel out)
  set(found "")
  foreach(l ${layers})
    string(LENGTH "${l}/" n)
    string(SUBSTRING "${rel}" 0 ${n} head)
    string(LENGTH "${found}" fn)
    if(head STREQUAL "${l}/" AND n GREATER fn)
      set(found ${l})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

get_filename_component(SRC "${SRC}" ABSOLUTE)
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
list(SORT files)
set(faults "")
foreach(rel ${files})
  layer_of("${rel}" from)
  if(from STREQUAL "")
    list(APPEND faults "${rel}: in no layer")
    continue()
  endif()
  file(STRINGS ${SRC}/${rel} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" target "${line}")
    layer_of("${target}" to)
    if(to STREQUAL "")
      list(APPEND faults "${rel}: includes \"${target}\", which is in no layer")
    elseif(NOT to STREQUAL from AND NOT to IN_LIST allowed_${from})
      list(APPEND faults "${rel}: includes \"${target}\": ${from} may not use ${to}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that cross a layer the wrong way:\n  ${text}")
endif()
list(LENGTH files n)
message(STATUS "layers: ${n} files, every include allowed")
