# Installation under a prefix (~/.local unless given): the programs, the shared data the first start
# builds the user's database from, the desktop entry and icon, man pages and a bash completion.
include(GNUInstallDirs)
set(_share ${CMAKE_INSTALL_DATADIR}/kov)

install(TARGETS kov kov-query kov-import RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${_share}/data PATTERN desktop EXCLUDE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/third_party/n1904/ DESTINATION ${_share}/third_party/n1904)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/build-database.sh ${PROJECT_SOURCE_DIR}/scripts/fetch-sources.sh
        DESTINATION ${_share}/scripts)
install(FILES ${PROJECT_SOURCE_DIR}/scripts/env.sh DESTINATION ${_share}/scripts)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/kov.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/kov.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/kov-query.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kov-query)

# Man pages made from the programs' --help and --version.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(_pages)
  foreach(_tool kov-query kov-import)
    if(_tool STREQUAL "kov-query")
      set(_name "search the database of a KOV program folder")
    else()
      set(_name "build the default database of a KOV program folder")
    endif()
    set(_page ${CMAKE_CURRENT_BINARY_DIR}/man/${_tool}.1)
    add_custom_command(OUTPUT ${_page}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
                       COMMAND ${HELP2MAN} --no-info --no-discard-stderr --name "${_name}" --output ${_page}
                               $<TARGET_FILE:${_tool}>
                       DEPENDS ${_tool} VERBATIM)
    list(APPEND _pages ${_page})
  endforeach()
  add_custom_target(man ALL DEPENDS ${_pages})
  install(FILES ${_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# Removes what the last install put down.
add_custom_target(uninstall
                  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_CURRENT_BINARY_DIR}/install_manifest.txt -P
                          ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake)
