# Run by CTest as it starts (a test include file of _orvel_discover_suites):
# one test per gtest suite of ORVEL_SUITE_PROGRAM that ORVEL_SUITE_FILTER
# selects, named "<Suite>.*" (with ORVEL_SUITE_SUFFIX), whose filter names that
# suite's selected tests one by one, so the suite runs exactly the tests the
# per-test registration would have started. The program's list is kept next to
# it and made again only when the program is newer or the filter another.

if(NOT EXISTS "${ORVEL_SUITE_PROGRAM}")
  # As gtest_discover_tests does: a test that fails, naming what is missing.
  add_test("${ORVEL_SUITE_TARGET}_NOT_BUILT${ORVEL_SUITE_SUFFIX}" "${ORVEL_SUITE_TARGET}_NOT_BUILT")
  return()
endif()

# The list's first line is the filter it was made with: a registration whose
# filter changed (a suite moved to another label) lists the program again.
set(list_filter "")
if(EXISTS "${ORVEL_SUITE_LIST}")
  file(STRINGS "${ORVEL_SUITE_LIST}" list_filter LIMIT_COUNT 1)
endif()
if(NOT EXISTS "${ORVEL_SUITE_LIST}" OR "${ORVEL_SUITE_PROGRAM}" IS_NEWER_THAN "${ORVEL_SUITE_LIST}"
   OR NOT list_filter STREQUAL "#${ORVEL_SUITE_FILTER}")
  # The window tests' programs make their application before listing.
  set(had_platform FALSE)
  if(DEFINED ENV{QT_QPA_PLATFORM})
    set(had_platform TRUE)
    set(platform "$ENV{QT_QPA_PLATFORM}")
  endif()
  set(ENV{QT_QPA_PLATFORM} offscreen)
  execute_process(
    COMMAND "${ORVEL_SUITE_PROGRAM}" --gtest_list_tests "--gtest_filter=${ORVEL_SUITE_FILTER}"
    WORKING_DIRECTORY "${ORVEL_SUITE_DIR}"
    TIMEOUT 60
    OUTPUT_VARIABLE listed
    ERROR_VARIABLE listed_errors
    RESULT_VARIABLE result)
  if(had_platform)
    set(ENV{QT_QPA_PLATFORM} "${platform}")
  else()
    unset(ENV{QT_QPA_PLATFORM})
  endif()
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ORVEL_SUITE_PROGRAM} --gtest_list_tests failed (${result}):\n${listed}${listed_errors}")
  endif()
  # The listing: a suite per line ("Suite." or "Prefix/Suite/0.", perhaps
  # followed by "  # TypeParam = ..."), then its tests indented by two spaces
  # (perhaps followed by "  # GetParam() = ...").
  string(REPLACE ";" "\\;" listed "${listed}")
  string(REPLACE "\n" ";" lines "${listed}")
  set(suites)
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(tests_${suite} "")
    elseif(suite AND line MATCHES "^  ([^ ]+)")
      # gtest reads the first '-' of a filter as the start of its negative
      # patterns: '?' stands for it.
      string(REPLACE "-" "?" test "${CMAKE_MATCH_1}")
      list(APPEND tests_${suite} "${suite}.${test}")
    endif()
  endforeach()
  set(content "#${ORVEL_SUITE_FILTER}\n")
  foreach(suite IN LISTS suites)
    if(tests_${suite})
      list(JOIN tests_${suite} ":" joined)
      string(APPEND content "${suite}\t${joined}\n")
    endif()
  endforeach()
  file(WRITE "${ORVEL_SUITE_LIST}" "${content}")
endif()

file(STRINGS "${ORVEL_SUITE_LIST}" entries)
list(REMOVE_AT entries 0)
foreach(entry IN LISTS entries)
  string(FIND "${entry}" "\t" tab)
  string(SUBSTRING "${entry}" 0 ${tab} suite)
  math(EXPR first "${tab} + 1")
  string(SUBSTRING "${entry}" ${first} -1 tests)
  set(name "${suite}.*${ORVEL_SUITE_SUFFIX}")
  add_test("${name}" "${ORVEL_SUITE_PROGRAM}" "--gtest_filter=${tests}")
  set_tests_properties("${name}" PROPERTIES
    WORKING_DIRECTORY "${ORVEL_SUITE_DIR}"
    LABELS "${ORVEL_SUITE_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    COST "${ORVEL_SUITE_COST}")
  if(ORVEL_SUITE_CORES)
    set_tests_properties("${name}" PROPERTIES PROCESSORS "${ORVEL_SUITE_CORES}")
  endif()
endforeach()
