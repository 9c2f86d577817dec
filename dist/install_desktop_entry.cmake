# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the menu entry at install time, with the path of the executable actually installed
# (cmake --install --prefix and packaging may choose another prefix than the configured one).
include("${CMAKE_CURRENT_LIST_DIR}/desktop_exec.cmake")
tarvo_desktop_exec("${CMAKE_INSTALL_PREFIX}/${TARVO_BINDIR}/tarvo-solitaire" TARVO_EXEC)
configure_file("${TARVO_DESKTOP_IN}" "${TARVO_DESKTOP_OUT}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${TARVO_APPLICATIONS_DIR}" TYPE FILE FILES "${TARVO_DESKTOP_OUT}")
