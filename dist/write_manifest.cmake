# SPDX-License-Identifier: GPL-3.0-or-later
# Records every file this install wrote, relative to the prefix, for `make uninstall`.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
set(manifest "${CMAKE_INSTALL_PREFIX}/${TARVO_MANIFEST_DIR}/install-manifest.txt")
set(lines "")
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES manifest)
  file(RELATIVE_PATH relative "${CMAKE_INSTALL_PREFIX}" "${file}")
  string(APPEND lines "${relative}\n")
endforeach()
file(WRITE "${manifest}" "${lines}")
message(STATUS "Installing: ${manifest}")
