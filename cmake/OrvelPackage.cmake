# Installing the program and packing it for Debian.
#
#   cmake --install build --prefix P     P/bin/orvel, P/share/orvel/SAMPLE60.hst,
#                                        P/share/applications/orvel.desktop,
#                                        P/share/icons/hicolor/<n>x<n>/apps/orvel.png
#   cpack -G DEB (in build/)             orvel_<version>_<arch>.deb of the same files
#                                        under /usr (scripts/package does both steps)
#
# Only the program and its data install: the libraries are static and the
# headers are the project's own. The rules themselves live with what they
# install (workbench/CMakeLists.txt, workbench/desktop/).

include(GNUInstallDirs)

# The program finds its data folder from its own folder, so an installed tree
# can move to any prefix.
file(RELATIVE_PATH ORVEL_DATA_DIR_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/orvel)

# The version as the About box shows it (GetFileVersionString): major.minor,
# the patch level only when it is not 0.
set(ORVEL_VERSION_TEXT ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
if(NOT PROJECT_VERSION_PATCH EQUAL 0)
  string(APPEND ORVEL_VERSION_TEXT .${PROJECT_VERSION_PATCH})
endif()

# Installing builds nothing: `cmake --install` and cpack take what the build
# made, so packing after `cmake --build build --target orvel` (or after the
# full build of scripts/test) does not build every test first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_PACKAGE_NAME orvel)
set(CPACK_PACKAGE_VERSION ${ORVEL_VERSION_TEXT})
set(CPACK_PACKAGE_VENDOR "Orvel")
set(CPACK_PACKAGE_CONTACT "Orvel maintainers <orvel@orvel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "workbench for equiripple FIR filters used as trading indicators")
# Lines of at most 80 characters, as Debian's descriptions are.
set(CPACK_PACKAGE_DESCRIPTION
  "Orvel designs equiripple FIR filters by the Remez exchange from periods in
bars, ripple, attenuation and delay, shows their amplitude, phase and
logarithmic responses, runs them over price history (a sample history ships
with it) and writes them out as indicator source.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY orvel)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# The packages of the shared libraries the program links (Qt, OpenBLAS, FFTW,
# SLEEF, libsndfile, ALSA, zlib, the C++ runtime), as dpkg-shlibdeps names
# them. Qt's X11 and offscreen platform plugins come with libqt6gui6.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
