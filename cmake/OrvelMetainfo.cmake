# The program's AppStream metainfo, made at build time from its template and
# the build's version file (cmake/OrvelVersion.cmake): its release line names
# the version the program shows and the day of its commit (UTC), so the same
# commit writes the same bytes on any day; an unnumbered build, which has no
# commit, is dated today.
#   cmake -DORVEL_VERSION_FILE=<file> -DORVEL_METAINFO_TEMPLATE=<template>
#         -DORVEL_METAINFO=<output> -P cmake/OrvelMetainfo.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/OrvelVersionFields.cmake)

foreach(name ORVEL_VERSION_FILE ORVEL_METAINFO_TEMPLATE ORVEL_METAINFO)
  if(NOT ${name})
    message(FATAL_ERROR "OrvelMetainfo.cmake: ${name} is not set")
  endif()
endforeach()

set(version "")
set(time "")
orvel_read_version_fields(${ORVEL_VERSION_FILE})
if(NOT version)
  message(FATAL_ERROR "OrvelMetainfo.cmake: ${ORVEL_VERSION_FILE} names no version")
endif()
if(time)
  set(ENV{SOURCE_DATE_EPOCH} ${time})
endif()
set(ORVEL_VERSION ${version})
string(TIMESTAMP ORVEL_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${ORVEL_METAINFO_TEMPLATE} ${ORVEL_METAINFO} @ONLY)
