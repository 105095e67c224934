# The program's version, major.minor.release.build, as the About box, the main
# caption, `orvel --version` and the Debian package show it: major.minor.release
# from project() in CMakeLists.txt, and as build the number of commits behind
# the source's commit, so that every later commit of a line of history builds a
# higher version and its package updates the one installed (dpkg compares the
# parts as numbers). Run as a script:
#
#   cmake -DORVEL_SOURCE_DIR=<source> -DORVEL_VERSION_FILE=<file>
#         [-DORVEL_VERSION_HEADER=<header>] -P cmake/OrvelVersion.cmake
#       writes the version file (and the header the program compiles in), each
#       only when its text changes: the build runs this at every build, so a
#       new commit or checkout renumbers the program without a configure,
#       while an unchanged HEAD rebuilds nothing.
#   cmake -DORVEL_SOURCE_DIR=<clone> -DORVEL_COMMIT=<commit> -P cmake/OrvelVersion.cmake
#       prints the version text of that commit of the clone (CI compares
#       HEAD's with HEAD~1's).
#
# The build number comes from
#   - git, when the source folder is the top of a clone: `git rev-list --count`.
#     A shallow clone lacks the older commits and would count only the ones it
#     fetched, a number that can fall as history grows: its build stays
#     unnumbered until `git fetch --unshallow`;
#   - else the file orvel-version.txt at the top of the source, which the
#     source package (`cpack --config build/CPackSourceConfig.cmake`) carries;
#     one that does not hold what scripts/check-version-file asks ends the
#     build with its words;
#   - else nothing: the build is unnumbered.
# An unnumbered build is version major.minor[.release] with build 0, says why
# in a warning, and is never packed (cmake/OrvelCPackProject.cmake).
#
# A version names a commit, and a package of it holds that commit's tree: a
# clone whose tracked files have changes not committed builds as HEAD's version
# (the program shows it, the tests run), but it is never packed, since its
# package would carry HEAD's number and changelog over another tree, and apt
# would take it for the package of HEAD.
#
# The version file holds lines key=value: version (the text), build, commit,
# time (the commit's time in seconds since 1970, for the dates of the
# package's manual page and changelog), for an unnumbered build reason, and
# for a tree with uncommitted changes uncommitted (the tracked files changed).
# The text leaves out a release and build that are both 0 and a build that is
# 0 (the About box's rule), but keeps a release of 0 before a build, so that
# 0.1.0.57 never reads as release 57.
cmake_minimum_required(VERSION 3.25)

if(NOT ORVEL_SOURCE_DIR)
  message(FATAL_ERROR "OrvelVersion.cmake: ORVEL_SOURCE_DIR is not set")
endif()

# major.minor.release from the project() call of a CMakeLists.txt text.
function(_orvel_base_version out text)
  if(NOT text MATCHES "project\\([ \t\r\n]*Orvel[^)]*VERSION[ \t\r\n]+([0-9]+)\\.([0-9]+)\\.([0-9]+)")
    message(FATAL_ERROR "OrvelVersion.cmake: no \"project(Orvel ... VERSION <major>.<minor>.<release>)\" "
      "in CMakeLists.txt")
  endif()
  set(${out} ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} PARENT_SCOPE)
endfunction()

# The text of major.minor.release.build (see the head of this file).
function(_orvel_version_text out major minor release build)
  set(text ${major}.${minor})
  if(NOT build EQUAL 0)
    string(APPEND text .${release}.${build})
  elseif(NOT release EQUAL 0)
    string(APPEND text .${release})
  endif()
  set(${out} ${text} PARENT_SCOPE)
endfunction()

function(_orvel_git out)
  execute_process(COMMAND git -C ${ORVEL_SOURCE_DIR} ${ARGN}
    OUTPUT_VARIABLE output ERROR_VARIABLE error RESULT_VARIABLE result
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    set(output "")
    set(_orvel_git_error "${error}" PARENT_SCOPE)
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# The hash and the time (seconds since 1970) of <commit>, from one git; both
# empty when git cannot read it.
macro(_orvel_commit_and_time hash_out time_out commit)
  _orvel_git(_orvel_hash_and_time log -1 --format=%H%n%ct ${commit} --)
  if(_orvel_hash_and_time MATCHES "^([0-9a-f]+)\n([0-9]+)$")
    set(${hash_out} ${CMAKE_MATCH_1})
    set(${time_out} ${CMAKE_MATCH_2})
  else()
    set(${hash_out} "")
    set(${time_out} "")
  endif()
endmacro()

# Sets clone (TRUE when the source folder is the top of a usable clone) and,
# when it is not, reason. A folder inside some other clone (an unpacked
# source package in a checkout of something else) is not a clone of its own.
macro(_orvel_find_clone)
  set(clone FALSE)
  set(reason "")
  find_program(_orvel_git_program git)
  if(_orvel_git_program)
    # One git for both: every process costs, and the build runs this each time.
    _orvel_git(top_and_shallow rev-parse --show-toplevel --is-shallow-repository)
    set(top "")
    set(shallow "")
    if(top_and_shallow MATCHES "^(.+)\n([a-z]+)$")
      set(top "${CMAKE_MATCH_1}")
      set(shallow "${CMAKE_MATCH_2}")
    endif()
    if(top)
      file(REAL_PATH "${top}" top)
      file(REAL_PATH "${ORVEL_SOURCE_DIR}" source)
      if(top STREQUAL source)
        if(shallow STREQUAL "false")
          set(clone TRUE)
        else()
          set(reason "the clone is shallow, so its commits cannot be counted (`git fetch --unshallow` numbers it)")
        endif()
      endif()
    elseif(EXISTS ${ORVEL_SOURCE_DIR}/.git)
      set(reason "git cannot read the clone: ${_orvel_git_error}")
    endif()
  elseif(EXISTS ${ORVEL_SOURCE_DIR}/.git)
    set(reason "the source is a clone, but git is not installed")
  endif()
endmacro()

# Sets version, build, commit, time and reason for <commit> of the clone.
macro(_orvel_version_of_commit commit)
  _orvel_git(project_text show ${commit}:CMakeLists.txt)
  if(NOT project_text)
    message(FATAL_ERROR "OrvelVersion.cmake: no CMakeLists.txt at ${commit}: ${_orvel_git_error}")
  endif()
  _orvel_base_version(base "${project_text}")
  _orvel_git(build rev-list --count ${commit})
  _orvel_commit_and_time(commit_hash time ${commit})
  if(NOT build OR NOT commit_hash OR NOT time)
    message(FATAL_ERROR "OrvelVersion.cmake: cannot read commit ${commit}: ${_orvel_git_error}")
  endif()
  set(commit ${commit_hash})
  _orvel_version_text(version ${base} ${build})
endmacro()

if(DEFINED ORVEL_COMMIT)
  _orvel_find_clone()
  if(NOT clone)
    if(NOT reason)
      set(reason "${ORVEL_SOURCE_DIR} is not the top of a clone")
    endif()
    message(FATAL_ERROR "OrvelVersion.cmake: cannot number commit ${ORVEL_COMMIT}: ${reason}")
  endif()
  _orvel_version_of_commit(${ORVEL_COMMIT})
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${version}")
  return()
endif()

if(NOT ORVEL_VERSION_FILE)
  message(FATAL_ERROR "OrvelVersion.cmake: set ORVEL_VERSION_FILE, or ORVEL_COMMIT to print a commit's version")
endif()

_orvel_find_clone()
set(commit "")
set(time "")
set(uncommitted 0)
if(clone)
  # The working tree's project() (it is what builds), HEAD's commits.
  file(READ ${ORVEL_SOURCE_DIR}/CMakeLists.txt project_text)
  _orvel_base_version(base "${project_text}")
  _orvel_git(build rev-list --count HEAD)
  _orvel_commit_and_time(commit time HEAD)
  if(NOT build OR NOT commit OR NOT time)
    set(reason "git cannot read HEAD: ${_orvel_git_error}")
    set(build 0)
  endif()
  _orvel_version_text(version ${base} ${build})
  # Tracked files only: a build folder or any other file git does not track is
  # no part of what a commit holds. git status refreshes what it knows of the
  # files first, so a file only touched is not counted as changed.
  _orvel_git(changes status --porcelain=v1 --untracked-files=no)
  string(REGEX MATCHALL "[^\n]+" changed "${changes}")
  list(LENGTH changed uncommitted)
elseif(NOT reason AND EXISTS ${ORVEL_SOURCE_DIR}/orvel-version.txt)
  # What the file must hold is scripts/check-version-file's rule, which
  # scripts/package applies before it installs anything.
  execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../scripts/check-version-file
                          ${ORVEL_SOURCE_DIR}/orvel-version.txt
    ERROR_VARIABLE refusal RESULT_VARIABLE result ERROR_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "OrvelVersion.cmake: ${refusal}")
  endif()
  file(STRINGS ${ORVEL_SOURCE_DIR}/orvel-version.txt lines)
  foreach(line IN LISTS lines)
    if(line MATCHES "^(version|build|commit|time)=(.*)$")
      set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    endif()
  endforeach()
else()
  if(NOT reason)
    set(reason "the source is neither a clone nor a source package that states its version")
  endif()
  file(READ ${ORVEL_SOURCE_DIR}/CMakeLists.txt project_text)
  _orvel_base_version(base "${project_text}")
  set(build 0)
  _orvel_version_text(version ${base} 0)
endif()
if(build EQUAL 0)
  message(WARNING "Orvel ${version} is unnumbered: ${reason}")
endif()

# Writes text into file only when it differs from what the file holds, so
# that what depends on the file rebuilds only on a new version.
function(_orvel_write_if_changed file text)
  if(EXISTS ${file})
    file(READ ${file} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${file}.new "${text}")
  file(RENAME ${file}.new ${file})
endfunction()

set(text "version=${version}\nbuild=${build}\ncommit=${commit}\ntime=${time}\n")
if(build EQUAL 0)
  string(APPEND text "reason=${reason}\n")
endif()
if(uncommitted GREATER 0)
  string(APPEND text "uncommitted=${uncommitted}\n")
endif()
_orvel_write_if_changed(${ORVEL_VERSION_FILE} "${text}")
if(ORVEL_VERSION_HEADER)
  _orvel_write_if_changed(${ORVEL_VERSION_HEADER}
    "// The program's version, written at each build by cmake/OrvelVersion.cmake.\n#pragma once\n#define ORVEL_VERSION_TEXT \"${version}\"\n")
endif()
