# The documents that install with the program, made at build time from the
# built program and the build's version file (cmake/OrvelVersion.cmake):
#   orvel.1.gz      the manual page, help2man's from `orvel --help` and
#                   `orvel --version`, with its NAME line as whatis and apropos
#                   read it ("orvel - <summary>") and the sections help2man
#                   cannot know from the usage, FILES and ENVIRONMENT, from
#                   the include file ORVEL_MANUAL_INCLUDE;
#   changelog.gz    the Debian changelog of a native package: an entry for
#                   each release of ORVEL_RELEASES (what it changed), newest
#                   first, the release being built under this version with
#                   the commit it was built from.
# Both are compressed with `gzip -9n` (no name, no time stamp) and dated by the
# commit, so the same commit makes the same bytes.
#   cmake -DORVEL_PROGRAM=<orvel> -DORVEL_VERSION_FILE=<file> -DORVEL_DOCS_DIR=<folder>
#         -DORVEL_HELP2MAN=<help2man> -DORVEL_SUMMARY=<text> -DORVEL_MAINTAINER=<name <address>>
#         -DORVEL_MANUAL_INCLUDE=<help2man include file> -DORVEL_RELEASES=<releases.txt>
#         -P cmake/OrvelPackageDocs.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/OrvelVersionFields.cmake)

foreach(name ORVEL_PROGRAM ORVEL_VERSION_FILE ORVEL_DOCS_DIR ORVEL_HELP2MAN ORVEL_SUMMARY ORVEL_MAINTAINER
    ORVEL_MANUAL_INCLUDE ORVEL_RELEASES)
  if(NOT ${name})
    message(FATAL_ERROR "OrvelPackageDocs.cmake: ${name} is not set")
  endif()
endforeach()

set(commit "")
set(time "")
orvel_read_version_fields(${ORVEL_VERSION_FILE})
# help2man and string(TIMESTAMP) date what they write by it; an unnumbered
# build, which has no commit, is dated now.
if(time)
  set(ENV{SOURCE_DATE_EPOCH} ${time})
endif()

function(_orvel_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed: ${error}")
  endif()
endfunction()

file(MAKE_DIRECTORY ${ORVEL_DOCS_DIR})
# help2man names the page after the first word of `orvel --version` ("Orvel")
# unless the NAME section names the command; --name would keep that word.
file(READ ${ORVEL_MANUAL_INCLUDE} sections)
file(WRITE ${ORVEL_DOCS_DIR}/orvel.h2m "[NAME]\norvel \\- ${ORVEL_SUMMARY}\n\n${sections}")
# help2man's own locale is C, in which it writes every letter outside ASCII
# (the window's "Расчет" and "Отмена") as a question mark; man reads UTF-8.
_orvel_run(${ORVEL_HELP2MAN} --no-info --section=1 --locale=C.UTF-8 --include=${ORVEL_DOCS_DIR}/orvel.h2m
  --output=${ORVEL_DOCS_DIR}/orvel.1 ${ORVEL_PROGRAM})
_orvel_run(gzip -9nf ${ORVEL_DOCS_DIR}/orvel.1)

if(commit)
  string(SUBSTRING ${commit} 0 12 short)
  set(built "Built from commit ${short}.")
else()
  set(built "Built from a source without a commit: unnumbered.")
endif()
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(NOT version MATCHES "^([0-9]+)\\.([0-9]+)")
  message(FATAL_ERROR "OrvelPackageDocs.cmake: no version in ${ORVEL_VERSION_FILE}")
endif()
set(this_release "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
if(version MATCHES "^[0-9]+\\.[0-9]+\\.([0-9]+)")
  string(APPEND this_release ".${CMAKE_MATCH_1}")
else()
  string(APPEND this_release ".0")
endif()

# One entry a release, its changes as releases.txt words them, wrapped as
# there; the release being built first, whether or not the file names it yet.
set(changelog "")
set(entry "")
set(current_done FALSE)
function(_orvel_close_entry)
  if(NOT entry_version)
    return()
  endif()
  if(entry_version STREQUAL this_release)
    set(header_version ${version})
    set(header_date "${date}")
    string(APPEND entry "  * ${built}\n")
  else()
    set(header_version ${entry_version})
    # The release's own day, in the changelog's form.
    execute_process(COMMAND date -u -d "${entry_day}" "+%a, %d %b %Y 00:00:00 +0000"
      OUTPUT_VARIABLE header_date OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "OrvelPackageDocs.cmake: release ${entry_version} has no day date(1) reads: ${entry_day}")
    endif()
  endif()
  string(APPEND changelog "orvel (${header_version}) unstable; urgency=medium\n\n${entry}\n"
    " -- ${ORVEL_MAINTAINER}  ${header_date}\n\n")
  set(changelog "${changelog}" PARENT_SCOPE)
endfunction()
file(STRINGS ${ORVEL_RELEASES} lines)
set(entry_version "")
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  elseif(line MATCHES "^release ([0-9]+\\.[0-9]+\\.[0-9]+) ([0-9-]+)$")
    _orvel_close_entry()
    set(entry_version ${CMAKE_MATCH_1})
    set(entry_day ${CMAKE_MATCH_2})
    set(entry "")
    if(entry_version STREQUAL this_release)
      set(current_done TRUE)
    elseif(NOT current_done)
      # The release being built comes before every earlier one.
      set(changelog "orvel (${version}) unstable; urgency=medium\n\n  * ${built}\n\n -- ${ORVEL_MAINTAINER}  ${date}\n\n")
      set(current_done TRUE)
    endif()
  elseif(line MATCHES "^\\* (.*)$")
    string(APPEND entry "  * ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^  (.*)$" AND entry_version)
    string(APPEND entry "    ${CMAKE_MATCH_1}\n")
  else()
    message(FATAL_ERROR "OrvelPackageDocs.cmake: ${ORVEL_RELEASES}: a line that is none of a release, a change "
      "(\"* \") or its continuation (two spaces): ${line}")
  endif()
endforeach()
_orvel_close_entry()
if(NOT current_done)
  set(changelog "orvel (${version}) unstable; urgency=medium\n\n  * ${built}\n\n -- ${ORVEL_MAINTAINER}  ${date}\n\n")
endif()
string(REGEX REPLACE "\n\n$" "\n" changelog "${changelog}")
file(WRITE ${ORVEL_DOCS_DIR}/changelog "${changelog}")
_orvel_run(gzip -9nf ${ORVEL_DOCS_DIR}/changelog)
