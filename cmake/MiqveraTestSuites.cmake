# Registers each GoogleTest suite of a test executable as one ctest test.
#
# A test process pays its start-up (loading the application library, the
# offscreen platform, fonts) before its first line runs: a few tenths of a
# second, which over two thousand cases run one to a process was several
# minutes of a small machine's test run. One process per suite keeps a
# failure's name close to its cause (the suite, and gtest's list of the cases
# that failed) and pays the start-up once per suite.
#
# Run after each link (cmake -P); writes OUTPUT, which ctest includes.
# Variables: EXECUTABLE, OUTPUT, WORKING_DIRECTORY, PROPERTIES_FILE (the
# properties every suite gets, as set_tests_properties takes them).

cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND "${EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result
  TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} could not list its tests (${result}):\n${listing}\n${errors}")
endif()

# A suite's line is its name and a dot at the start of a line; its cases
# follow indented. Type and value parameters are shown after a '#'.
string(REGEX REPLACE "[ \t]+#[^\n]*" "" listing "${listing}")
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(counts "")
set(current "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.$")
    set(current "${CMAKE_MATCH_1}")
    set(count_${current} 0)
  elseif(current AND line MATCHES "^  [A-Za-z0-9_/]+$")
    if(count_${current} EQUAL 0)
      list(APPEND suites "${current}")
    endif()
    math(EXPR count_${current} "${count_${current}} + 1")
  else()
    set(current "")
  endif()
endforeach()

file(READ "${PROPERTIES_FILE}" properties)
set(text "# generated from ${EXECUTABLE} --gtest_list_tests\n")
foreach(suite IN LISTS suites)
  # Every case keeps the minutes it had on its own; the suite's run may
  # take as long as its cases together.
  math(EXPR timeout "120 + 60 * ${count_${suite}}")
  string(APPEND text
    "add_test([==[${suite}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES TIMEOUT ${timeout} "
    "WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] ${properties})\n")
endforeach()
file(WRITE "${OUTPUT}" "${text}")
