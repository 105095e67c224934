# Compiler settings shared by every target.
#
# Results must not change between machines: no fast-math, and no contraction of
# a*b+c into fused multiply-adds (which -march settings would otherwise allow).

# The compilers and linkers ask glibc for their heap in huge pages, where the
# kernel gives them on request (transparent huge pages "madvise", Debian's
# default; nothing changes where it gives none, or gives them anyway). clang
# then takes a ninth of the page faults and misses far fewer translations,
# which cost most while every other core of the machine is busy: there the
# ASan build of the tests on two cores (beside a four-core build and a second
# ASan build) took 722 s of processor time instead of 891, and 689 instead of
# 972 with the sides swapped. With two of the other cores idle, a whole CI run
# showed no gain (docs/TESTING.md). GCC keeps most of its memory in mappings
# of its own and gains nothing. This replaces any GLIBC_TUNABLES of the
# build's own environment.
set(launcher env GLIBC_TUNABLES=glibc.malloc.hugetlb=1)
if(NOT CMAKE_CXX_LINKER_LAUNCHER)
  set(CMAKE_C_LINKER_LAUNCHER ${launcher})
  set(CMAKE_CXX_LINKER_LAUNCHER ${launcher})
endif()
# ccache caches sources compiled with a precompiled header only when told that
# the header's macros and time stamps may be trusted (it hashes the header).
find_program(ORVEL_CCACHE ccache)
if(ORVEL_CCACHE)
  list(APPEND launcher CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${ORVEL_CCACHE})
endif()
if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter -ffp-contract=off -fno-fast-math)

# Release is -O2 with line tables and function descriptions only (-g1): the
# package's debug-symbol package (orvel-dbgsym) then gives a crash report
# function names, files and lines, and the tests run the very code the package
# ships (debug information changes no generated instruction). Full debug
# information (-g, RelWithDebInfo's) would add local variables, at four times
# the debug data and a compile about half as long again (a library's unity
# source: 13.6 s at -O2, 16.7 s with -g1, 23.4 s with -g).
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -g1 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -g1 -DNDEBUG")

# ORVEL_SANITIZE: empty, "address" (ASan + UBSan) or "thread" (TSan).
# CI compiles both with clang (.ci/run), which builds them in about half of
# GCC's time; either compiler works. Sanitizer builds compile with line tables
# only: their reports still name file and line, and they build in half the
# time. The ASan build compiles the libraries unoptimised under clang (its
# -O1 with ASan takes twice as long, and ten minutes on the unrolled IIR
# kernels) and at -Og under GCC (a quarter less than its -O1, tests no
# slower); the tests run about a third longer unoptimised, far less than the
# compile time saved. The TSan build too compiles unoptimised under clang:
# its libraries in 236 s of steps instead of 382 at -O1, its tests in 183 s of
# processor time instead of 160 (every access is instrumented either way).
# Under GCC it keeps -O1; its -Og runs the same tests clean as well.
# ORVEL_SANITIZE_OPTIMIZE sets other flags to compare.
set(ORVEL_SANITIZE "" CACHE STRING "Sanitizer build: address or thread")
set(ORVEL_SANITIZE_OPTIMIZE "" CACHE STRING
  "Optimisation flags of sanitizer builds (empty: -O0 with clang; -Og under ASan and -O1 under TSan with GCC)")
if(NOT ORVEL_SANITIZE STREQUAL "")
  if(NOT ORVEL_SANITIZE_OPTIMIZE STREQUAL "")
    add_compile_options(${ORVEL_SANITIZE_OPTIMIZE} -g1)
  elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-O0 -g1)
  elseif(ORVEL_SANITIZE STREQUAL "address")
    add_compile_options(-Og -g1)
  else()
    add_compile_options(-O1 -g1)
  endif()
endif()
if(ORVEL_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # UBSan's checks stop at the system's headers (why, and what that leaves
  # out: the list itself). GCC has no such list and checks them all.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/UbsanSystemHeaders.ignore)
  endif()
elseif(ORVEL_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT ORVEL_SANITIZE STREQUAL "")
  message(FATAL_ERROR "ORVEL_SANITIZE must be empty, address or thread")
endif()

# What the build makes besides the program. The tests need GoogleTest and their
# peers (PCRE2, numpy, scipy, Perl), the benchmarks Google Benchmark and the
# tests' support libraries; without them only the program and its tools build,
# and configuring asks for no test package (scripts/package on a fresh machine).
option(ORVEL_BUILD_TESTS "Build the tests (needs GoogleTest and the tests' peers)" ON)
include(CMakeDependentOption)
cmake_dependent_option(ORVEL_BUILD_BENCH "Build the benchmarks in bench/ (needs Google Benchmark)" ON
  "ORVEL_BUILD_TESTS" OFF)
# The header checks (orvel_add_header_check) are part of the default build with
# the tests; off, they build only as the target orvel_header_checks, which CI
# builds in its clang phase, where they compile in two thirds of GCC's time.
cmake_dependent_option(ORVEL_HEADER_CHECKS "Build the header checks with everything else" ON
  "ORVEL_BUILD_TESTS" OFF)
# CTest slots a core: the test runner starts that many tests a core, and a
# test that needs cores of its own takes as many slots. Most tests wait for
# their processes, files and timers a good part of their time, which a second
# test a core fills.
set(ORVEL_TEST_SLOTS_PER_CORE 1 CACHE STRING "CTest jobs a core the test runner is given (scales the slots a test with cores of its own takes)")

# The optimised builds compile and link as Debian builds its programs, with the
# flags `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags` gives (Debian
# 12: the strong stack protector, _FORTIFY_SOURCE=2, format-string checks, full
# RELRO and immediate binding; a later Debian adds what it adds), and the stack
# clash and control-flow protection of its successor (below). The tests and
# benchmarks take them too: the tests then check, and the benchmarks time, the
# code the package ships, and scripts/package reuses the build scripts/test
# made instead of compiling everything again. Only the hardening flags are
# taken: the build type keeps its own optimisation and debug information, and
# dpkg-buildflags' path remapping (the current folder's) gives way to the
# source folder's (below). Sanitizer builds take none (AddressSanitizer makes the checks of
# _FORTIFY_SOURCE its own way), nor does a Debug build (_FORTIFY_SOURCE needs
# optimisation).
option(ORVEL_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)
if(ORVEL_HARDENING AND ORVEL_SANITIZE STREQUAL "")
  find_program(ORVEL_DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT ORVEL_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "dpkg-buildflags is not installed: install dpkg-dev (scripts/install-deps does), "
      "or configure with -DORVEL_HARDENING=OFF")
  endif()
  function(_orvel_buildflags out name)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${ORVEL_DPKG_BUILDFLAGS} --get ${name}
      OUTPUT_VARIABLE flags RESULT_VARIABLE result OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${name} failed")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^(-g.*|-O.*|-ffile-prefix-map=.*|-fdebug-prefix-map=.*)$")
    set(${out} ${flags} PARENT_SCOPE)
  endfunction()
  _orvel_buildflags(ORVEL_HARDENING_CPPFLAGS CPPFLAGS)
  _orvel_buildflags(ORVEL_HARDENING_CFLAGS CFLAGS)
  _orvel_buildflags(ORVEL_HARDENING_CXXFLAGS CXXFLAGS)
  _orvel_buildflags(ORVEL_HARDENING_LDFLAGS LDFLAGS)
  # What Debian 12's dpkg-buildflags leaves out and its successor adds, and
  # hardening-check asks for: probes of each page of a large stack frame, so
  # that no frame jumps over the guard page into another mapping, and the
  # processor's control-flow protection (landing instructions and the IBT and
  # shadow-stack notes on x86, branch protection on ARM64). Both compilers the
  # build takes have them (GCC 12, clang 14). bench/ timed them: no cost above
  # noise (README). A program is marked as protected only where every file it
  # links is: Debian 12's start files are not (workbench/desktop/CMakeLists.txt).
  set(extra -fstack-clash-protection)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i[3-6]86)$")
    list(APPEND extra -fcf-protection)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    list(APPEND extra -mbranch-protection=standard)
  endif()
  foreach(list ORVEL_HARDENING_CFLAGS ORVEL_HARDENING_CXXFLAGS)
    foreach(flag IN LISTS extra)
      if(NOT flag IN_LIST ${list})
        list(APPEND ${list} ${flag})
      endif()
    endforeach()
  endforeach()
  set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  add_compile_options(
    "$<$<AND:${optimised},$<COMPILE_LANGUAGE:C>>:${ORVEL_HARDENING_CPPFLAGS};${ORVEL_HARDENING_CFLAGS}>"
    "$<$<AND:${optimised},$<COMPILE_LANGUAGE:CXX>>:${ORVEL_HARDENING_CPPFLAGS};${ORVEL_HARDENING_CXXFLAGS}>")
  add_link_options("$<${optimised}:${ORVEL_HARDENING_LDFLAGS}>")
  list(JOIN ORVEL_HARDENING_CPPFLAGS " " shown)
  foreach(list ORVEL_HARDENING_CXXFLAGS ORVEL_HARDENING_LDFLAGS)
    list(JOIN ${list} " " more)
    string(APPEND shown " " ${more})
  endforeach()
  message(STATUS "Hardening flags of optimised builds: ${shown}")
endif()

# The optimised builds name their sources relative to the source folder (and
# to the build folder, where that lies outside it) in their debug information
# and wherever a file name is compiled in: the same commit then builds the same
# bytes and the same build IDs from any folder, and the debug-symbol package
# names no folder of the machine that built it. Sanitizer builds keep the
# folders, for their reports.
if(ORVEL_SANITIZE STREQUAL "")
  set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  set(prefix_maps -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
  cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${PROJECT_BINARY_DIR}" NORMALIZE binary_inside)
  if(NOT binary_inside)
    # GCC takes the last map that matches.
    list(APPEND prefix_maps -ffile-prefix-map=${PROJECT_BINARY_DIR}=./build)
  endif()
  add_compile_options("$<${optimised}:${prefix_maps}>")
endif()

# lld links the hundred-odd test programs and benchmarks in about a third of
# the processor time of the default linker (a quarter of CI's linking); where
# it is not installed the default linker stays (scripts/package installs no
# lld). The programs the package ships carry the same 20-byte build ID
# whichever links them (workbench/desktop/CMakeLists.txt).
option(ORVEL_LLD "Link with lld when it is installed" ON)
find_program(ORVEL_LLD_PROGRAM ld.lld)
if(ORVEL_LLD AND ORVEL_LLD_PROGRAM)
  add_link_options(-fuse-ld=lld)
endif()

# CI builds with warnings as errors (scripts/test turns this on), so a warning
# cannot land unnoticed.
option(ORVEL_WERROR "Treat compiler warnings as errors" OFF)
if(ORVEL_WERROR)
  add_compile_options(-Werror)
endif()
