# Writes the menu entry at install time, with the path of the executable actually installed
# (cmake --install --prefix and packaging may choose another prefix than the configured one).
set(exec "${CMAKE_INSTALL_PREFIX}/${TARVO_BINDIR}/tarvo-solitaire")
# A path with characters the entry's Exec key treats specially is quoted and escaped, first for
# the command line and then for the key's string value.
if(NOT exec MATCHES "^[A-Za-z0-9/._+-]+$")
  string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" exec "${exec}")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "%" "%%" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
set(TARVO_EXEC "${exec}")
configure_file("${TARVO_DESKTOP_IN}" "${TARVO_DESKTOP_OUT}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${TARVO_APPLICATIONS_DIR}" TYPE FILE FILES "${TARVO_DESKTOP_OUT}")
