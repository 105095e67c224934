# Installing the program and packing it for Debian.
#
#   cmake --install build --prefix P     P/bin/orvel, P/libexec/orvel/orvel_fftw_planner,
#                                        P/share/orvel/SAMPLE60.hst,
#                                        P/share/applications/invalid.orvel.orvel.desktop,
#                                        P/share/metainfo/invalid.orvel.orvel.metainfo.xml,
#                                        P/share/icons/hicolor/<n>x<n>/apps/orvel.png and
#                                        scalable/apps/orvel.svg, the manual page,
#                                        P/share/doc/orvel/{changelog.gz,copyright}
#   cpack -G DEB (in build/)             orvel_<version>_<arch>.deb of the same files
#                                        under /usr, and orvel-dbgsym_<version>_<arch>.ddeb
#                                        of their debug symbols (scripts/package does both
#                                        steps, and names the second .deb)
#
# Only the program and its data install: the libraries are static and the
# headers are the project's own. The rules themselves live with what they
# install (workbench/CMakeLists.txt, workbench/desktop/).

include(GNUInstallDirs)

# The program finds its data folder from its own folder, so an installed tree
# can move to any prefix.
file(RELATIVE_PATH ORVEL_DATA_DIR_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/orvel)
# The FFT planning helper, a program no user starts, goes where FHS 3.0 and
# Debian put such programs, <prefix>/libexec/<package> (GNUInstallDirs' own
# default); the program finds it relative to itself, like its data.
set(ORVEL_FFTW_PLANNER_INSTALL_DIR ${CMAKE_INSTALL_LIBEXECDIR}/orvel)
file(RELATIVE_PATH ORVEL_FFTW_PLANNER_DIR_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_LIBEXECDIR}/orvel)

# The version, major.minor.release.build (cmake/OrvelVersion.cmake): numbered
# once here, to show it and to start the package's fields with, and again at
# every build by the target orvel_version, which rewrites the version file and
# the header the program compiles in only when the number changed. So a new
# commit or checkout renumbers the next build without a configure, and the
# package takes the number of the program it packs (cmake/OrvelCPackProject.cmake).
set(ORVEL_VERSION_DIR ${CMAKE_BINARY_DIR}/version)
set(ORVEL_VERSION_FILE ${ORVEL_VERSION_DIR}/orvel-version.txt)
set(ORVEL_VERSION_HEADER ${ORVEL_VERSION_DIR}/OrvelVersion.h)
set(orvel_version_command ${CMAKE_COMMAND} -DORVEL_SOURCE_DIR=${PROJECT_SOURCE_DIR}
  -DORVEL_VERSION_FILE=${ORVEL_VERSION_FILE} -DORVEL_VERSION_HEADER=${ORVEL_VERSION_HEADER}
  -P ${PROJECT_SOURCE_DIR}/cmake/OrvelVersion.cmake)
file(MAKE_DIRECTORY ${ORVEL_VERSION_DIR})
execute_process(COMMAND ${orvel_version_command} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot number the build (cmake/OrvelVersion.cmake)")
endif()
file(STRINGS ${ORVEL_VERSION_FILE} ORVEL_VERSION_TEXT REGEX "^version=")
string(REPLACE "version=" "" ORVEL_VERSION_TEXT "${ORVEL_VERSION_TEXT}")
message(STATUS "Orvel ${ORVEL_VERSION_TEXT}")
add_custom_target(orvel_version
  COMMAND ${orvel_version_command}
  BYPRODUCTS ${ORVEL_VERSION_FILE} ${ORVEL_VERSION_HEADER}
  VERBATIM)

# Installing builds nothing: `cmake --install` and cpack take what the build
# made, so packing after `cmake --build build --target orvel` (or after the
# full build of scripts/test) does not build every test first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_PACKAGE_NAME orvel)
set(CPACK_PACKAGE_VERSION ${ORVEL_VERSION_TEXT})
# At packing time: the version of what is packed, and no package of an
# unnumbered build, which could never be told from its successors.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/OrvelCPackProject.cmake)
set(CPACK_ORVEL_VERSION_FILE ${ORVEL_VERSION_FILE})
set(CPACK_ORVEL_VERSION_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/OrvelVersion.cmake)
set(CPACK_ORVEL_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_ORVEL_SOURCE_VERSION_DIR ${ORVEL_VERSION_DIR}/source)
set(CPACK_ORVEL_CMAKE_COMMAND ${CMAKE_COMMAND})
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
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Beside the package, its debug-symbol package orvel-dbgsym, as Debian makes
# them: the program's and the helper's debugging data (the Release build's
# -g1: functions, files and lines, cmake/OrvelOptions.cmake) split off into
# /usr/lib/debug/.build-id/<xx>/<rest of the build ID>.debug, where gdb and
# debuginfod look for it, and the shipped files stripped. cpack strips them
# itself when it splits: files stripped while installing would leave it
# nothing to split. cpack names the file <name>.ddeb (Ubuntu's suffix);
# scripts/package renames it as Debian's archive names it,
# orvel-dbgsym_<version>_<arch>.deb.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
# Folders the install makes are 755 whatever the umask of whoever installs or
# packs (cpack takes this too), so that the same commit packs the same bytes
# on every machine (the files' dates are the commit's,
# cmake/OrvelCPackProject.cmake; scripts/package packs under umask 022, for
# the files cpack writes itself).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# The packages of the shared libraries the program links (Qt, OpenBLAS, FFTW,
# SLEEF, libsndfile, ALSA, zlib, the C++ runtime), as dpkg-shlibdeps names
# them. Qt's X11 and offscreen platform plugins come with libqt6gui6.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The source package, `cpack --config build/CPackSourceConfig.cmake`:
# orvel-<version>.tar.xz of the tree of the commit it is numbered by (what
# `git ls-files` lists, taken by `git archive`), with orvel-version.txt at
# its top, which numbers a build of the unpacked source as its clone numbered
# it (cmake/OrvelSourcePackage.cmake stages both). Nothing is taken from the
# source folder as it lies: its untracked files, build folders and earlier
# packages stay out.
set(CPACK_SOURCE_GENERATOR TXZ)
# The values reach cpack as written here.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_SOURCE_INSTALLED_DIRECTORIES "")
set(CPACK_ORVEL_SOURCE_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/OrvelSourcePackage.cmake)
include(CPack)
