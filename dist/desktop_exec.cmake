# SPDX-License-Identifier: GPL-3.0-or-later
# tarvo_desktop_exec(PATH OUT): the menu entry's Exec value that starts the executable at PATH.
# A path with characters the Exec key treats specially is quoted and escaped, first for the
# command line and then for the key's string value.
function(tarvo_desktop_exec path out)
  set(exec "${path}")
  if(NOT exec MATCHES "^[A-Za-z0-9/._+-]+$")
    string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" exec "${exec}")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REPLACE "%" "%%" exec "${exec}")
    set(exec "\"${exec}\"")
  endif()
  set(${out} "${exec}" PARENT_SCOPE)
endfunction()
