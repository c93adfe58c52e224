# Fails when a file under src/ or tools/ includes a header of a folder its layer may not use.
#
#   cmake -DROOT=<source root> -P LayerCheck.cmake
#
# The link graph keeps a layer from calling a higher one, but every library sees all of src/
# on its include path, so an include of a higher header (an inline function, a struct) would
# compile and quietly turn the layering around. This check reads the include lines instead.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "LayerCheck: give -DROOT=<source root>")
endif()

# What each folder may include: itself and the folders below it.
#   app -> ui -> output/maint -> display -> search -> texts -> db -> core
# maint (backups) needs only core and db; output and maint do not use each other.
set(srcFolders core db texts search display output maint ui app)
set(uses_core core)
set(uses_db core db)
set(uses_texts core db texts)
set(uses_search core db texts search)
set(uses_display core db texts search display)
set(uses_output core db texts search display output)
set(uses_maint core db maint)
set(uses_ui core db texts search display output maint ui)
set(uses_app core db texts search display output maint ui app)
# The tools sit beside the program: each uses what it links.
set(toolFolders kov-import kov-query)
set(uses_kov-import core db texts kov-import)
set(uses_kov-query core db texts search kov-query)
set(knownFolders ${srcFolders} ${toolFolders})

set(violations "")
macro(violation text)
  list(APPEND violations "${text}")
endmacro()

file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/tools/*.h"
     "${ROOT}/tools/*.cpp")
list(SORT files)
list(LENGTH files fileCount)

foreach(f IN LISTS files)
  if(NOT f MATCHES "^(src|tools)/([^/]+)/")
    violation("${f}: lies outside the layer folders")
    continue()
  endif()
  set(top "${CMAKE_MATCH_1}")
  set(folder "${CMAKE_MATCH_2}")
  if(top STREQUAL "src")
    set(allowedFolders ${srcFolders})
  else()
    set(allowedFolders ${toolFolders})
  endif()
  if(NOT folder IN_LIST allowedFolders)
    violation("${f}: ${top}/${folder} has no place in the layer table of tests/layers/LayerCheck.cmake")
    continue()
  endif()
  get_filename_component(dir "${ROOT}/${f}" DIRECTORY)

  file(STRINGS "${ROOT}/${f}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)")
      continue()
    endif()
    set(quoted "${CMAKE_MATCH_1}")
    set(path "${CMAKE_MATCH_2}")
    if(path MATCHES "(^|/)\\.\\.(/|$)")
      violation("${f}: includes \"${path}\": a path with .. goes round the layering")
      continue()
    endif()
    if(path MATCHES "^([^/]+)/")
      set(target "${CMAKE_MATCH_1}")
      if(NOT target IN_LIST knownFolders)
        if(quoted STREQUAL "\"")
          violation("${f}: includes \"${path}\", which names no folder of src/ or tools/")
        endif()
        continue()  # another library's header in angle brackets
      endif()
    else()
      # A name alone: a system header in angle brackets, or a header beside the file.
      if(NOT quoted STREQUAL "\"" OR path MATCHES "\\.moc$|^moc_|^ui_")
        continue()
      endif()
      if(NOT EXISTS "${dir}/${path}")
        violation("${f}: includes \"${path}\", which is not beside it")
      endif()
      continue()
    endif()
    if(NOT target IN_LIST uses_${folder})
      string(REPLACE ";" ", " may "${uses_${folder}}")
      violation("${f}: includes \"${path}\", but ${folder} may use only ${may}")
    endif()
  endforeach()
endforeach()

list(LENGTH violations count)
if(count GREATER 0)
  foreach(v IN LISTS violations)
    message("${v}")
  endforeach()
  message(FATAL_ERROR "LayerCheck: ${count} include(s) break the layering")
endif()
message("LayerCheck: ${fileCount} files, every include within its layer")
