cmake_minimum_required(VERSION 3.25)
# Installs the build into a fresh prefix, checks what a desktop and a shell find there, runs an
# installed program, and uninstalls again.
#   BUILD  the build folder    WORK  a scratch folder    SOURCE  the source folder
set(_prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${_prefix} RESULT_VARIABLE _rc OUTPUT_QUIET)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${_rc})")
endif()
foreach(_f bin/kov bin/kov-query bin/kov-import share/applications/kov.desktop
        share/icons/hicolor/scalable/apps/kov.svg share/bash-completion/completions/kov-query
        share/kov/scripts/build-database.sh share/kov/scripts/fetch-sources.sh share/kov/scripts/env.sh
        share/kov/data/books.ini share/kov/data/Default.ini share/kov/third_party/n1904)
  if(NOT EXISTS ${_prefix}/${_f})
    message(FATAL_ERROR "not installed: ${_f}")
  endif()
endforeach()
# The desktop entry starts the installed program by name, with its icon.
file(STRINGS ${_prefix}/share/applications/kov.desktop _entry)
foreach(_line "Exec=kov" "Icon=kov" "Type=Application")
  if(NOT _line IN_LIST _entry)
    message(FATAL_ERROR "kov.desktop lacks \"${_line}\"")
  endif()
endforeach()
execute_process(COMMAND ${_prefix}/bin/kov-query --version OUTPUT_VARIABLE _out RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0 OR NOT _out MATCHES "^kov-query [0-9.]+")
  message(FATAL_ERROR "the installed kov-query does not run: ${_rc} ${_out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${BUILD}/install_manifest.txt -P ${SOURCE}/cmake/Uninstall.cmake
                RESULT_VARIABLE _rc OUTPUT_QUIET)
if(NOT _rc EQUAL 0 OR EXISTS ${_prefix}/bin/kov OR EXISTS ${_prefix}/share/kov)
  message(FATAL_ERROR "uninstall left the program behind")
endif()
file(REMOVE_RECURSE ${WORK})
