# orvel_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>]
#                [SLOW <gtest filter>] [THREADS <gtest filter>] [THREADS_CORES <n>])
#
# One GoogleTest executable per call, registered with CTest. Tests run in the
# test's own source folder's build directory; GUI tests get the offscreen Qt
# platform so they need no display.
#
# Labels: every test gets LABELS (default "unit"). Tests that SLOW matches
# (a gtest filter such as "Suite.Test:Suite2.*") also get "slow": they take
# more than a few seconds. Tests that THREADS matches also get "threads": they
# start threads, and CI runs them under ThreadSanitizer. THREADS_CORES: the
# threads tests need that many cores to themselves (CTest starts nothing
# beside them that would take those cores: that many cores' slots, where the
# test runner is given ORVEL_TEST_SLOTS_PER_CORE jobs a core).
#
# How the tests are registered and built follows two settings, so that each
# CI phase builds and starts no more than it runs:
#   ORVEL_TEST_PER_PROGRAM  off: one CTest test per gtest test, so a failure
#       names its test. On: one CTest test per program and label set, that
#       runs the program once with the label's gtest filter (CI's ASan+UBSan
#       phase, where starting a process costs more than most tests); the
#       tests labelled "threads" still run a process per suite.
#   ORVEL_TEST_PER_SUITE  on (and ORVEL_TEST_PER_PROGRAM off): one CTest test
#       per gtest suite and label set, named "<Suite>.*", that runs the
#       program once with that suite's tests of the label, so a failure names
#       its suite (and the output its test) and no suite leans on another's
#       state. A process start costs more than most tests: the release phase
#       of CI starts 545 processes this way instead of 2 929.
#   ORVEL_THREADS_TESTS_ONLY  on: only the tests labelled "threads" are
#       registered, and their programs are built from the sources that hold
#       them (and the sources without tests: mains, fixtures, resources).
# Test sources build with less optimisation than the code they test, which
# keeps its own: sanitizer builds compile them unoptimised (the sanitizers
# check them as closely, in about half the compile time), release builds at
# -Og (GCC's -O1 without the passes that move code about: a quarter less
# compile time per test program than -O1, and an optimising compile still, so
# the flow analyses behind the warnings run). Debug builds keep -O0. The
# tests' shared precompiled header is built with the same flags. The debug
# information of optimised builds is for the package's debug symbols
# (cmake/OrvelOptions.cmake): test sources compile without it, and test
# programs link without the libraries' (ORVEL_TEST_LINK), so the release
# tests compile and link as they did before it.
if(ORVEL_SANITIZE)
  set(ORVEL_TEST_OPTIMIZE -O0)
  set(ORVEL_TEST_LINK "")
else()
  set(ORVEL_TEST_OPTIMIZE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Og$<SEMICOLON>-g0>)
  set(ORVEL_TEST_LINK $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Wl,--strip-debug>)
endif()
option(ORVEL_TEST_PER_PROGRAM "One CTest test per test program and label set instead of one per test" OFF)
option(ORVEL_TEST_PER_SUITE "One CTest test per gtest suite and label set instead of one per test" OFF)
option(ORVEL_THREADS_TESTS_ONLY "Register and build only the tests labelled threads" OFF)
# Unity builds: the sources of a target compile in batches, so that the
# precompiled header is loaded, and the headers, inline code and templates the
# sources share are parsed and generated, once per batch instead of once per
# source. Libraries take batches of sixteen sources (a third less compile time
# than eight under clang's sanitizer builds, and still more batches than a
# small machine has cores); a test program is one batch. Off by default,
# so that an edit of one source rebuilds that source alone. A name that two
# sources of one target both define at file scope fails the unity build: such
# helpers live once in the folder's internal header, or get names of their own.
option(ORVEL_UNITY "Compile libraries and test programs in unity batches" OFF)
set(ORVEL_UNITY_BATCH 0 CACHE STRING "Test sources per unity batch (0: all of a program's sources in one)")
set(CMAKE_UNITY_BUILD ${ORVEL_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)

function(orvel_add_test name)
  cmake_parse_arguments(T "" "SLOW;THREADS;THREADS_CORES" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_SOURCES)
    message(FATAL_ERROR "orvel_add_test(${name}): no SOURCES")
  endif()
  set(sources ${T_SOURCES})
  if(ORVEL_THREADS_TESTS_ONLY AND T_THREADS)
    _orvel_sources_of_tests(sources ${name} "${T_THREADS}" ${T_SOURCES})
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_LIBS} orvel::testing GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    ORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ORVEL_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    ORVEL_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  target_compile_options(${name} PRIVATE ${ORVEL_TEST_OPTIMIZE})
  target_link_options(${name} PRIVATE ${ORVEL_TEST_LINK})
  set_property(TARGET ${name} PROPERTY ORVEL_TEST_PROGRAM TRUE)
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${ORVEL_UNITY_BATCH})
  set(labels ${T_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  if(ORVEL_THREADS_TESTS_ONLY)
    if(T_THREADS)
      _orvel_register(${name} threads "${T_THREADS}" "${labels};threads" "${T_THREADS_CORES}")
    else()
      # Still a target, so that the folder's own settings on it apply; never built.
      set_property(TARGET ${name} PROPERTY EXCLUDE_FROM_ALL TRUE)
    endif()
    return()
  endif()
  set(plain_filter "")
  foreach(kind SLOW THREADS)
    if(T_${kind})
      string(APPEND plain_filter ":${T_${kind}}")
    endif()
  endforeach()
  if(plain_filter)
    string(SUBSTRING "${plain_filter}" 1 -1 plain_filter)
    set(plain_filter "-${plain_filter}")
  else()
    set(plain_filter "*")
  endif()
  _orvel_register(${name} "" "${plain_filter}" "${labels}" "")
  if(T_SLOW)
    _orvel_register(${name} slow "${T_SLOW}" "${labels};slow" "")
  endif()
  if(T_THREADS)
    _orvel_register(${name} threads "${T_THREADS}" "${labels};threads" "${T_THREADS_CORES}")
  endif()
endfunction()

# The COST CTest starts the tests of <labels> by, highest first. A clean
# run has no timings of its own yet and would start the tests in the order
# they were registered: a long one that starts among the last leaves the
# other cores idle at the end. A test that needs <cores> of its own goes
# first, while every core is free (CTest starts it only once that many are,
# which later in the run may not be until the end); then the labels that
# mark long tests. Tests of threads wait for their threads, timers and
# processes most of their time, and a program's run of them all (the
# ASan+UBSan phase's) is among the longest of its phase: they start before
# the oracles.
function(orvel_test_cost out labels cores)
  set(cost 0)
  if(cores)
    set(cost 5)
  elseif("slow" IN_LIST labels)
    set(cost 4)
  elseif("install" IN_LIST labels)
    set(cost 3)
  elseif("threads" IN_LIST labels)
    set(cost 2)
  elseif("oracle" IN_LIST labels)
    set(cost 1)
  endif()
  set(${out} ${cost} PARENT_SCOPE)
endfunction()

# The CTest slots a test that needs <cores> cores of its own takes: the test
# runner is given ORVEL_TEST_SLOTS_PER_CORE jobs a core.
function(orvel_test_slots out cores)
  math(EXPR slots "${cores} * ${ORVEL_TEST_SLOTS_PER_CORE}")
  set(${out} ${slots} PARENT_SCOPE)
endfunction()

# Registers the tests of <target> that <filter> selects, with <labels> (and,
# when <cores> is set, that many cores of their own): each as a CTest test of
# its own, or all of them as one run of the program named <target> or
# <target>.<kind>.
function(_orvel_register target kind filter labels cores)
  add_dependencies(orvel_tests ${target})
  if(cores)
    orvel_test_slots(cores ${cores})
  endif()
  # Tests of threads wait out their threads and timers most of their time: a
  # program's run of them all would be the longest test of a phase by far, so
  # they go per suite even where everything else runs per program.
  if(ORVEL_TEST_PER_PROGRAM AND NOT kind STREQUAL "threads")
    set(test_name ${target})
    if(kind)
      set(test_name ${target}.${kind})
    endif()
    add_test(NAME ${test_name} COMMAND ${target} --gtest_filter=${filter}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    orvel_test_cost(cost "${labels}" "${cores}")
    set_tests_properties(${test_name} PROPERTIES
      LABELS "${labels}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen" COST ${cost})
    if(cores)
      set_tests_properties(${test_name} PROPERTIES PROCESSORS ${cores})
    endif()
  elseif(ORVEL_TEST_PER_SUITE OR ORVEL_TEST_PER_PROGRAM)
    _orvel_discover_suites(${target} "${kind}" "${filter}" "${labels}" "${cores}")
  else()
    _orvel_discover(${target} "${filter}" "${labels}" "${cores}")
  endif()
endfunction()

# The number of this registration of <target>'s tests (1, 2, ...), which keeps
# the files each registration writes apart.
function(_orvel_next_registration out target)
  get_property(count TARGET ${target} PROPERTY ORVEL_DISCOVER_COUNT)
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR count "${count} + 1")
  set_property(TARGET ${target} PROPERTY ORVEL_DISCOVER_COUNT ${count})
  set(${out} ${count} PARENT_SCOPE)
endfunction()

# Registers, when CTest starts, one test per gtest suite that <filter> selects
# from <target> (cmake/OrvelSuiteTests.cmake lists the program's tests again
# whenever the program is newer than its list, as gtest_discover_tests does).
function(_orvel_discover_suites target kind filter labels cores)
  _orvel_next_registration(count ${target})
  orvel_test_cost(cost "${labels}" "${cores}")
  set(suffix "")
  if(kind)
    set(suffix " (${kind})")
  endif()
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_${count}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(ORVEL_SUITE_PROGRAM \"$<TARGET_FILE:${target}>\")
set(ORVEL_SUITE_TARGET \"${target}\")
set(ORVEL_SUITE_FILTER \"${filter}\")
set(ORVEL_SUITE_SUFFIX \"${suffix}\")
set(ORVEL_SUITE_LIST \"${CMAKE_CURRENT_BINARY_DIR}/${target}_${count}_suites.txt\")
set(ORVEL_SUITE_DIR \"${CMAKE_CURRENT_BINARY_DIR}\")
set(ORVEL_SUITE_LABELS \"${labels}\")
set(ORVEL_SUITE_CORES \"${cores}\")
set(ORVEL_SUITE_COST \"${cost}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/OrvelSuiteTests.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# Discovery writes each property value as one word, so a test can carry only one
# label through it; a small include file run after discovery sets the full list
# on the tests that this call found.
function(_orvel_discover target filter labels cores)
  _orvel_next_registration(count ${target})
  set(list_var ${target}_${count}_TESTS)
  gtest_discover_tests(${target}
    TEST_FILTER "${filter}"
    TEST_LIST ${list_var}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  set(label_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_${count}_labels.cmake)
  orvel_test_cost(cost "${labels}" "${cores}")
  set(properties "LABELS \"${labels}\" COST ${cost}")
  if(cores)
    string(APPEND properties " PROCESSORS ${cores}")
  endif()
  file(WRITE ${label_file}
    "if(${list_var})\n  set_tests_properties(\${${list_var}} PROPERTIES ${properties})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_file})
endfunction()

# _orvel_sources_of_tests(<out> <target> <filter> <sources...>)
#
# The sources that define a test suite the gtest <filter> names, and every
# source that defines no test at all (mains, fixtures, resources). Where the
# filter cannot be read that way (a negative pattern, or a pattern that names
# no suite these sources define with the TEST macros), every source is kept
# with a warning: the tests must still run, and a new test program must not
# fail only this configuration, which a folder's own build never sees.
function(_orvel_sources_of_tests out target filter)
  set(patterns)
  string(REPLACE ":" ";" filter_parts "${filter}")
  foreach(part IN LISTS filter_parts)
    if(part MATCHES "^-")
      message(WARNING "orvel_add_test(${target}): THREADS holds a negative pattern (${part}); "
        "the program is built from all its sources")
      set(${out} ${ARGN} PARENT_SCOPE)
      return()
    endif()
    # The suite part; a parameterised or typed suite ("Prefix/Suite",
    # "Suite/0") is matched by each of its segments.
    string(REGEX REPLACE "\\..*$" "" suite_glob "${part}")
    string(REPLACE "/" ";" segments "${suite_glob}")
    set(regexes)
    foreach(segment IN LISTS segments)
      string(REGEX REPLACE "([][+.^$(){}|\\\\])" "\\\\\\1" regex "${segment}")
      string(REPLACE "*" ".*" regex "${regex}")
      string(REPLACE "?" "." regex "${regex}")
      list(APPEND regexes "^${regex}$")
    endforeach()
    list(APPEND patterns "${part}")
    set(regexes_${part} ${regexes})
    set(found_${part} FALSE)
  endforeach()
  set(selected)
  foreach(source IN LISTS ARGN)
    get_filename_component(path ${source} ABSOLUTE)
    set(suites)
    if(path MATCHES "\\.(cpp|cc|cxx)$")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
      file(STRINGS ${path} lines
        REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)[ \t]*\\(")
      foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*[A-Z_]+[ \t]*\\([ \t]*([A-Za-z0-9_]+)")
          list(APPEND suites ${CMAKE_MATCH_1})
        endif()
      endforeach()
    endif()
    if(NOT suites)
      list(APPEND selected ${source})
      continue()
    endif()
    set(wanted FALSE)
    foreach(part IN LISTS patterns)
      foreach(regex IN LISTS regexes_${part})
        foreach(suite IN LISTS suites)
          if(suite MATCHES "${regex}")
            set(wanted TRUE)
            set(found_${part} TRUE)
          endif()
        endforeach()
      endforeach()
    endforeach()
    if(wanted)
      list(APPEND selected ${source})
    endif()
  endforeach()
  foreach(part IN LISTS patterns)
    if(NOT found_${part})
      message(WARNING "orvel_add_test(${target}): no source defines a suite for \"${part}\"; "
        "the program is built from all its sources")
      set(selected ${ARGN})
    endif()
  endforeach()
  set(${out} ${selected} PARENT_SCOPE)
endfunction()

# Builds every test executable whose tests this configuration registers, and
# nothing that no test runs (the program, the benchmarks, the header checks).
add_custom_target(orvel_tests)
# Builds every header check (orvel_add_header_check), whether or not the
# default build does (ORVEL_HEADER_CHECKS).
add_custom_target(orvel_header_checks)

# orvel_add_tests(): adds the folder's tests/ folder, when the build has tests
# (ORVEL_BUILD_TESTS).
macro(orvel_add_tests)
  if(ORVEL_BUILD_TESTS)
    add_subdirectory(tests)
  endif()
endmacro()

# Debian's python3, never the first one on PATH: the oracle scripts need scipy.
set(ORVEL_PYTHON /usr/bin/python3 CACHE FILEPATH "Python interpreter with numpy and scipy")

# orvel_add_header_check(<name> FOLDER <include folder> HEADERS <files...> LIBS <targets...>)
#
# Every header compiles on its own, included first and twice: one generated
# source per header, built with the tests against LIBS alone, so that a header
# leaning on what another happened to include, or on a target its users do
# not link, fails the build. Every header of the layers but the tests' own is
# in one: at the end of the configure a header that no check names fails it (a
# new header needs its line in its folder's check).
#
# Parsing Qt's and the standard library's headers is nearly all of a check's
# time, so a check starts from a precompiled header where that hides nothing:
# only one whose headers the checked header includes anyway, outside any #if,
# itself or through the project headers it includes (_orvel_system_includes).
# What such a header declares is then declared before the checked header's
# first line instead of at its own #include, which no header of the project,
# each with its includes first, can tell apart; a project header it includes
# has a check of its own. A Qt class header includes its base classes', so a
# header that includes that of a QWidget (QObject) subclass includes <QWidget>
# (<QObject>). Headers that include neither, nor all of a set of standard
# headers below, keep no precompiled header.
set(ORVEL_HEADER_CHECK_WIDGETS
  QAbstractButton QAbstractItemView QCheckBox QComboBox QDialog QFrame QGroupBox QHeaderView QLabel
  QLineEdit QListWidget QMainWindow QMdiSubWindow QPushButton QScrollBar QSlider QSpinBox QTabBar
  QTableWidget QTabWidget QToolButton QTreeWidget QWidget)
set(ORVEL_HEADER_CHECK_OBJECTS QAbstractTableModel QAction QApplication QObject QTimer QWindow)
# Standard headers precompiled together for the headers that include them all;
# the larger set first.
set(ORVEL_HEADER_CHECK_STDLARGE
  cstdint exception functional limits memory optional span string string_view tuple type_traits
  utility variant vector)
set(ORVEL_HEADER_CHECK_STDSMALL exception functional string utility vector)
# In the order a check tries them.
set(ORVEL_HEADER_CHECK_LEVELS Widgets Objects StdLarge StdSmall)

# The headers named in <...> that <header> (a path below the project's top)
# includes outside any #if, itself or through the project headers it so
# includes, as written ("vector", "QDialog").
function(_orvel_system_includes out header)
  string(MAKE_C_IDENTIFIER "${header}" key)
  get_property(known GLOBAL PROPERTY _ORVEL_INCLUDES_${key} SET)
  if(known)
    get_property(result GLOBAL PROPERTY _ORVEL_INCLUDES_${key})
    set(${out} "${result}" PARENT_SCOPE)
    return()
  endif()
  # A header met again on its own way in adds nothing there.
  set_property(GLOBAL PROPERTY _ORVEL_INCLUDES_${key} "")
  file(STRINGS ${PROJECT_SOURCE_DIR}/${header} lines REGEX "^[ \t]*#[ \t]*(include|if|endif)")
  cmake_path(GET header PARENT_PATH folder)
  set(depth 0)
  set(result)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*if")
      math(EXPR depth "${depth} + 1")
    elseif(line MATCHES "^[ \t]*#[ \t]*endif")
      math(EXPR depth "${depth} - 1")
    elseif(depth EQUAL 0 AND line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
      list(APPEND result "${CMAKE_MATCH_1}")
    elseif(depth EQUAL 0 AND line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(included "${CMAKE_MATCH_1}")
      if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${included})
        set(included "${folder}/${included}")
      endif()
      # A header made in the build folder counts for nothing.
      if(EXISTS ${PROJECT_SOURCE_DIR}/${included})
        cmake_path(NORMAL_PATH included)
        _orvel_system_includes(more "${included}")
        list(APPEND result ${more})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES result)
  set_property(GLOBAL PROPERTY _ORVEL_INCLUDES_${key} "${result}")
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The precompiled header a check of <header> may start from: Widgets,
# Objects, StdLarge, StdSmall or nothing.
function(_orvel_header_check_level out header)
  _orvel_system_includes(included "${header}")
  foreach(candidate IN LISTS ORVEL_HEADER_CHECK_LEVELS)
    string(TOUPPER ${candidate} upper)
    set(missing ${ORVEL_HEADER_CHECK_${upper}})
    list(REMOVE_ITEM missing ${included})
    list(LENGTH missing missed)
    list(LENGTH ORVEL_HEADER_CHECK_${upper} listed)
    # One Qt class header brings its base classes'; the standard ones count
    # only all together.
    if((candidate MATCHES "^Std" AND missed EQUAL 0) OR (NOT candidate MATCHES "^Std" AND missed LESS listed))
      set(${out} ${candidate} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

function(orvel_add_header_check name)
  cmake_parse_arguments(H "" "FOLDER" "HEADERS;LIBS" ${ARGN})
  foreach(level IN ITEMS None ${ORVEL_HEADER_CHECK_LEVELS})
    set(sources_${level})
  endforeach()
  foreach(header IN LISTS H_HEADERS)
    string(REPLACE ".h" "" stem ${header})
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}/${stem}.cpp)
    file(CONFIGURE OUTPUT ${source}
      CONTENT "#include \"${H_FOLDER}/${header}\"\n#include \"${H_FOLDER}/${header}\"\n")
    _orvel_header_check_level(level ${H_FOLDER}/${header})
    if(NOT level)
      set(level None)
    endif()
    list(APPEND sources_${level} ${source})
    set_property(GLOBAL APPEND PROPERTY ORVEL_CHECKED_HEADERS ${H_FOLDER}/${header})
  endforeach()
  get_property(coverage_due GLOBAL PROPERTY ORVEL_HEADER_COVERAGE_DUE)
  if(NOT coverage_due)
    set_property(GLOBAL PROPERTY ORVEL_HEADER_COVERAGE_DUE TRUE)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _orvel_check_header_coverage)
  endif()
  # A target per precompiled header; the checks without one keep the name.
  foreach(level IN ITEMS None ${ORVEL_HEADER_CHECK_LEVELS})
    if(NOT sources_${level})
      continue()
    elseif(level STREQUAL "None")
      set(target ${name})
    else()
      string(TOLOWER ${level} lower)
      set(target ${name}_${lower})
    endif()
    if(ORVEL_HEADER_CHECKS)
      add_library(${target} OBJECT ${sources_${level}})
    else()
      add_library(${target} OBJECT EXCLUDE_FROM_ALL ${sources_${level}})
    endif()
    add_dependencies(orvel_header_checks ${target})
    target_link_libraries(${target} PRIVATE ${H_LIBS})
    # Nor a unity build, which would let one header lean on another.
    set_property(TARGET ${target} PROPERTY UNITY_BUILD OFF)
    # As Qt's users compile, with or without Qt: a precompiled header serves
    # only code generated alike.
    set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE ON)
    if(level STREQUAL "None")
      set_property(TARGET ${target} PROPERTY DISABLE_PRECOMPILE_HEADERS ON)
    else()
      # Given its header at the end of the configure (OrvelPrecompiledHeaders).
      set_property(TARGET ${target} PROPERTY ORVEL_HEADER_CHECK_PCH ${level})
    endif()
  endforeach()
endfunction()

function(_orvel_check_header_coverage)
  get_property(checked GLOBAL PROPERTY ORVEL_CHECKED_HEADERS)
  set(unchecked)
  foreach(layer IN LISTS ORVEL_LAYERS)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${layer}/*.h)
    foreach(header IN LISTS headers)
      if(NOT header MATCHES "/tests/" AND NOT header IN_LIST checked)
        list(APPEND unchecked ${header})
      endif()
    endforeach()
  endforeach()
  if(unchecked)
    list(JOIN unchecked "\n  " names)
    message(FATAL_ERROR "Headers that no orvel_add_header_check names:\n  ${names}")
  endif()
endfunction()

include(OrvelPrecompiledHeaders)
