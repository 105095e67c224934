# Compiler settings shared by every target.
#
# Results must not change between machines: no fast-math, and no contraction of
# a*b+c into fused multiply-adds (which -march settings would otherwise allow).

# ccache caches sources compiled with a precompiled header only when told that
# the header's macros and time stamps may be trusted (it hashes the header).
find_program(ORVEL_CCACHE ccache)
if(ORVEL_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(launcher env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${ORVEL_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter -ffp-contract=off -fno-fast-math)

# Release is -O2 without debug information: the tests and the program run the
# same code as RelWithDebInfo, and the build (CI's largest cost) takes about a
# third less time.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")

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
# RELRO and immediate binding; a later Debian adds what it adds). The tests and
# benchmarks take them too: the tests then check, and the benchmarks time, the
# code the package ships, and scripts/package reuses the build scripts/test
# made instead of compiling everything again. Only the hardening flags are
# taken: the build type keeps its own optimisation and debug information, and
# the path remapping stays out, so that ccache shares objects between
# checkouts. Sanitizer builds take none (AddressSanitizer makes the checks of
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
