# Read by cpack as it packs (CPACK_PROJECT_CONFIG_FILE, set in
# cmake/OrvelPackage.cmake): numbers the package.
#   the Debian package    with the version the build compiled into the program
#                         (its version file), not the one of the configure;
#   the source package    with the version of the source as it is now, which
#                         it also carries as orvel-version.txt at its top,
#                         and holding the tree of the commit numbered so.
# An unnumbered build (a shallow clone, say) is not packed: its version would
# not grow with history, and an update could never be told from it. Nor is a
# build of a tree whose tracked files have uncommitted changes: its package
# would carry the version and changelog of a commit whose tree it does not
# hold, and apt would keep the program it takes for the same one.

include(${CMAKE_CURRENT_LIST_DIR}/OrvelVersionFields.cmake)

function(_orvel_read_version file)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: build the program first (scripts/package does)")
  endif()
  orvel_read_version_fields(${file})
  foreach(name version build reason commit uncommitted time)
    set(${name} "${${name}}" PARENT_SCOPE)
  endforeach()
endfunction()

set(build 0)
set(time "")
set(reason "")
set(commit "")
set(uncommitted 0)
if(CPACK_GENERATOR STREQUAL "DEB")
  _orvel_read_version(${CPACK_ORVEL_VERSION_FILE})
else()
  set(source_version_file ${CPACK_ORVEL_SOURCE_VERSION_DIR}/orvel-version.txt)
  execute_process(
    COMMAND ${CPACK_ORVEL_CMAKE_COMMAND} -DORVEL_SOURCE_DIR=${CPACK_ORVEL_SOURCE_DIR}
            -DORVEL_VERSION_FILE=${source_version_file} -P ${CPACK_ORVEL_VERSION_SCRIPT}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot number the source")
  endif()
  _orvel_read_version(${source_version_file})
  set(CPACK_PACKAGE_FILE_NAME orvel-${version})
  # The commit's tree and the version file at the package's top.
  set(CPACK_INSTALL_SCRIPTS ${CPACK_ORVEL_SOURCE_PACKAGE_SCRIPT})
endif()
if(build EQUAL 0)
  message(FATAL_ERROR "Orvel ${version} is unnumbered, so it is not packed: ${reason}")
endif()
if(uncommitted GREATER 0)
  string(SUBSTRING "${commit}" 0 12 short)
  message(FATAL_ERROR "Orvel ${version} was built from a tree with uncommitted changes in ${uncommitted} tracked "
    "file(s), so it is not packed: its package would carry the version of commit ${short} without holding its tree. "
    "Commit the changes (or stash them), build and pack again.")
endif()
set(CPACK_PACKAGE_VERSION ${version})
# The files of both packages are dated by the commit's time (git log -1
# --format=%ct, which the version file holds): the same commit then packs the
# same bytes whenever and wherever it is packed.
if(time)
  set(ENV{SOURCE_DATE_EPOCH} ${time})
endif()
