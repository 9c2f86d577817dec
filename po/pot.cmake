# SPDX-License-Identifier: GPL-3.0-or-later
# Collects every text the player reads into the catalogs' template: the code's marked texts (tr,
# trn, TR_NOOP, and ART_TEXT for the words drawn into pictures), the desktop entry and the metainfo.
# Writes POT only when more than its date changed. With CHECK, writes OUT and fails when POT differs
# from it, that is when the template is out of date with the code.
cmake_minimum_required(VERSION 3.25)
set(sources "")
foreach(folder platform assets engine files view controls shell)
  file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
  list(APPEND sources ${found})
endforeach()
list(SORT sources)
if(NOT OUT)
  set(OUT ${POT}.new)
endif()
set(common --from-code=UTF-8 --add-comments=TRANSLATORS: --package-name=tarvo-solitaire "--copyright-holder=The Tarvo Solitaire developers" --no-wrap
    --msgid-bugs-address=https://tarvo-solitaire.example.org/)
execute_process(
  COMMAND ${XGETTEXT} ${common} --language=C++ --keyword= --keyword=tr --keyword=trn:1,2 --keyword=TR_NOOP
          --keyword=ART_TEXT --flag=withTexts:1:c-format --output=${OUT} ${sources}
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "xgettext failed on the code")
endif()
execute_process(
  COMMAND ${XGETTEXT} ${common} --join-existing --language=Desktop --output=${OUT} dist/tarvo-solitaire.desktop.in
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "xgettext failed on the desktop entry")
endif()
# gettext's own rules for metainfo: the template's name (.xml.in) matches none of its patterns.
file(GLOB its /usr/share/gettext/its/metainfo.its /usr/share/gettext-*/its/metainfo.its)
list(GET its 0 its)
execute_process(
  COMMAND ${XGETTEXT} ${common} --join-existing --its=${its} --output=${OUT}
          dist/tarvo-solitaire.metainfo.xml.in
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "xgettext failed on the metainfo")
endif()

# The template without its creation date, which changes with every run.
function(dateless file var)
  file(READ ${file} text)
  string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"\n" "" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()
dateless(${OUT} fresh)
set(kept "")
if(EXISTS ${POT})
  dateless(${POT} kept)
endif()
if(CHECK)
  # Where in the code a text stands moves with every edit above it; the texts are what the
  # catalogs must follow.
  string(REGEX REPLACE "#: [^\n]*\n" "" fresh "${fresh}")
  string(REGEX REPLACE "#: [^\n]*\n" "" kept "${kept}")
  if(NOT fresh STREQUAL kept)
    message(FATAL_ERROR "po/tarvo-solitaire.pot is out of date with the code: run `make pot`, then "
                        "msgmerge the catalogs (po/README)")
  endif()
elseif(NOT fresh STREQUAL kept)
  file(RENAME ${OUT} ${POT})
  message(STATUS "po/tarvo-solitaire.pot refreshed")
else()
  file(REMOVE ${OUT})
  message(STATUS "po/tarvo-solitaire.pot is current")
endif()
