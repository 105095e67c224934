# Run by cpack as it stages the source package (CPACK_INSTALL_SCRIPTS, set in
# cmake/OrvelCPackProject.cmake): the tree of the commit the package is
# numbered by, as `git archive` gives it, and at its top the version file
# that numbers it, where cmake/OrvelVersion.cmake finds it. Nothing else of
# the source folder goes in: no file git does not track, no build folder, no
# package made before nor cpack's own staging (both land in the folder cpack
# runs in), so that two runs pack the same. The tree is the clone's working
# tree too: a build with uncommitted changes is never packed.
set(version_file ${CPACK_ORVEL_SOURCE_VERSION_DIR}/orvel-version.txt)
file(STRINGS ${version_file} commit REGEX "^commit=")
string(REPLACE "commit=" "" commit "${commit}")
set(archive ${CPACK_ORVEL_SOURCE_VERSION_DIR}/source.tar)
execute_process(COMMAND git -C ${CPACK_ORVEL_SOURCE_DIR} archive --format=tar --output=${archive} ${commit}
  RESULT_VARIABLE result ERROR_VARIABLE error ERROR_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot take the tree of commit ${commit} from ${CPACK_ORVEL_SOURCE_DIR}, which the source "
    "package is made of (only a clone makes one): ${error}")
endif()
file(ARCHIVE_EXTRACT INPUT ${archive} DESTINATION ${CMAKE_INSTALL_PREFIX})
file(REMOVE ${archive})
file(COPY ${version_file} DESTINATION ${CMAKE_INSTALL_PREFIX})
