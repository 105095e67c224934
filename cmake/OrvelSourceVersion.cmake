# Run by cpack as it stages the source package (CPACK_INSTALL_SCRIPTS, set in
# cmake/OrvelCPackProject.cmake): puts the version file it numbered the
# package with at the package's top, where cmake/OrvelVersion.cmake finds it.
# (The build folder, where the file is written, is left out of the package.)
file(COPY ${CPACK_ORVEL_SOURCE_VERSION_DIR}/orvel-version.txt DESTINATION ${CMAKE_INSTALL_PREFIX})
