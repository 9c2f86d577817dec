# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged Debian package, before it is packed: the layout Debian asks of a game.
# The executable goes to games/ (/usr/games), where Debian keeps games' executables; a plain
# install keeps bin/. From either folder the game finds its assets the same way, one folder up.
# The menu entry then starts it there, and the package carries its copyright file and changelog.
include("${CMAKE_CURRENT_LIST_DIR}/desktop_exec.cmake")
set(prefix "${CPACK_PACKAGING_INSTALL_PREFIX}")
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${prefix}")
if(NOT EXISTS "${root}/bin/tarvo-solitaire")
  message(FATAL_ERROR "The staged package has no ${prefix}/bin/tarvo-solitaire")
endif()

file(MAKE_DIRECTORY "${root}/games")
file(RENAME "${root}/bin/tarvo-solitaire" "${root}/games/tarvo-solitaire")
file(GLOB left "${root}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${root}/bin")
endif()

set(TARVO_DESKTOP_OUT "${root}/share/applications/tarvo-solitaire.desktop")
tarvo_desktop_exec("${prefix}/games/tarvo-solitaire" TARVO_EXEC)
configure_file("${CPACK_TARVO_DESKTOP_IN}" "${TARVO_DESKTOP_OUT}" @ONLY)

set(doc "${root}/share/doc/tarvo-solitaire")
file(MAKE_DIRECTORY "${doc}")
file(COPY_FILE "${CPACK_TARVO_DEBIAN_DIR}/copyright" "${doc}/copyright")
# gzip -9n: the smallest file, without a name or a time stamp, so the package builds the same twice.
execute_process(COMMAND gzip -9n -c "${CPACK_TARVO_DEBIAN_DIR}/changelog" OUTPUT_FILE "${doc}/changelog.gz"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip could not compress the changelog")
endif()
file(CHMOD "${doc}/copyright" "${doc}/changelog.gz" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
