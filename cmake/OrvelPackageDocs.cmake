# The documents that install with the program, made at build time from the
# built program and the build's version file (cmake/OrvelVersion.cmake):
#   orvel.1.gz      the manual page, help2man's from `orvel --help` and
#                   `orvel --version`, with its NAME line as whatis and apropos
#                   read it ("orvel - <summary>") and the sections help2man
#                   cannot know from the usage, FILES and ENVIRONMENT, from
#                   the include file ORVEL_MANUAL_INCLUDE;
#   changelog.gz    the Debian changelog of a native package, one entry for
#                   this version.
# Both are compressed with `gzip -9n` (no name, no time stamp) and dated by the
# commit, so the same commit makes the same bytes.
#   cmake -DORVEL_PROGRAM=<orvel> -DORVEL_VERSION_FILE=<file> -DORVEL_DOCS_DIR=<folder>
#         -DORVEL_HELP2MAN=<help2man> -DORVEL_SUMMARY=<text> -DORVEL_MAINTAINER=<name <address>>
#         -DORVEL_MANUAL_INCLUDE=<help2man include file> -P cmake/OrvelPackageDocs.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/OrvelVersionFields.cmake)

foreach(name ORVEL_PROGRAM ORVEL_VERSION_FILE ORVEL_DOCS_DIR ORVEL_HELP2MAN ORVEL_SUMMARY ORVEL_MAINTAINER
    ORVEL_MANUAL_INCLUDE)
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
_orvel_run(${ORVEL_HELP2MAN} --no-info --section=1 --include=${ORVEL_DOCS_DIR}/orvel.h2m
  --output=${ORVEL_DOCS_DIR}/orvel.1 ${ORVEL_PROGRAM})
_orvel_run(gzip -9nf ${ORVEL_DOCS_DIR}/orvel.1)

if(commit)
  string(SUBSTRING ${commit} 0 12 short)
  set(entry "Built from commit ${short}.")
else()
  set(entry "Built from a source without a commit: unnumbered.")
endif()
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${ORVEL_DOCS_DIR}/changelog
  "orvel (${version}) unstable; urgency=medium\n\n  * ${entry}\n\n -- ${ORVEL_MAINTAINER}  ${date}\n")
_orvel_run(gzip -9nf ${ORVEL_DOCS_DIR}/changelog)
