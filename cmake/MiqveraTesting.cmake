# GoogleTest for both builds: the Linux build uses Debian's prebuilt
# libraries; the mingw build compiles Debian's googletest sources.
include(GoogleTest)
set(MIQVERA_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/MiqveraTestSuites.cmake)
if(WIN32)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()

# miqvera_test_code(<target>)
# Test code is compiled for debugging (-Og keeps it quick to build and easy to
# step through); what it tests keeps the build type's optimisation.
function(miqvera_test_code target)
  target_compile_options(${target} PRIVATE -Og)
endfunction()

# miqvera_forget_qt_test_folders()
# Qt6::Test defines each target's absolute source and build folders for
# QtTest's own test main, which these tests do not use. Left in, they would
# make every checkout's compiles of every test differ and miss the shared
# compiler cache.
function(miqvera_forget_qt_test_folders)
  get_target_property(definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
  list(FILTER definitions EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
  set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${definitions}")
endfunction()

# miqvera_test_cost(<out> <label>)
# How soon ctest should start a test of the label: it starts the costliest
# first, so on a machine of few cores the long end-to-end runs, the Wine
# host's chain of tests and the screen tests are not left for the end while
# the quick unit tests fill the cores first.
function(miqvera_test_cost out label)
  set(costs e2e 1000 host 300 slow 200 ui 50 unit 10)
  list(FIND costs ${label} at)
  set(cost 1)
  if(at GREATER_EQUAL 0)
    math(EXPR at "${at} + 1")
    list(GET costs ${at} cost)
  endif()
  set(${out} ${cost} PARENT_SCOPE)
endfunction()

# Where the run's shared PostgreSQL server is named while it runs (see
# tests/support/test_database.h).
set(MIQVERA_TEST_DATABASE_FILE ${CMAKE_BINARY_DIR}/backend-test-database)

# miqvera_add_gtest(<set> GROUP <executable> [QT] [DATABASE] LABEL <label> SOURCES <files...> LIBS <libs...>
#                   [ENVIRONMENT <variables...>])
# One set of tests, kept in its feature's folder; each test suite becomes a
# ctest test with the label. QT: the tests run inside a QGuiApplication
# (offscreen) with the helpers of tests/support. DATABASE: the tests reach the
# backend's database (testDatabase()) on the server that the run starts once.
#
# The set is an interface library of that name: what its folder adds to it
# (target_compile_definitions, miqvera_test_paths, target_include_directories
# with INTERFACE, add_dependencies) reaches the executable it is built into.
# The sets of one GROUP are compiled and linked as one executable, made by
# miqvera_add_test_executables(): every executable pays for loading the
# precompiled headers in each of its units, for its moc step and its link, and
# most sets are too small to fill one unit of a dozen sources. The sets of a
# group must therefore run alike (QT, DATABASE, LABEL and ENVIRONMENT), and
# names with external linkage (suites, fixtures, helpers outside an anonymous
# namespace) must be unique within the group.
function(miqvera_add_gtest set)
  cmake_parse_arguments(ARG "QT;DATABASE" "LABEL;GROUP" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_GROUP)
    message(FATAL_ERROR "miqvera_add_gtest(${set}): name the test executable it is built into (GROUP)")
  endif()
  add_library(${set} INTERFACE)
  target_link_libraries(${set} INTERFACE ${ARG_LIBS})
  set(sources "")
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(path "${source}" ABSOLUTE)
    list(APPEND sources "${path}")
  endforeach()
  set(runs_as "QT=${ARG_QT} DATABASE=${ARG_DATABASE} LABEL=${ARG_LABEL} ENVIRONMENT=${ARG_ENVIRONMENT}")
  set(group MIQVERA_TEST_GROUP_${ARG_GROUP})
  get_property(known GLOBAL PROPERTY ${group}_RUNS_AS SET)
  if(known)
    get_property(group_runs_as GLOBAL PROPERTY ${group}_RUNS_AS)
    if(NOT group_runs_as STREQUAL runs_as)
      message(FATAL_ERROR "miqvera_add_gtest(${set}): the tests of ${ARG_GROUP} run as ${group_runs_as}, "
                          "these as ${runs_as}; a set that runs otherwise needs a group of its own")
    endif()
  else()
    set_property(GLOBAL APPEND PROPERTY MIQVERA_TEST_GROUPS ${ARG_GROUP})
    set_property(GLOBAL PROPERTY ${group}_RUNS_AS "${runs_as}")
    set_property(GLOBAL PROPERTY ${group}_QT ${ARG_QT})
    set_property(GLOBAL PROPERTY ${group}_DATABASE ${ARG_DATABASE})
    set_property(GLOBAL PROPERTY ${group}_LABEL ${ARG_LABEL})
    set_property(GLOBAL PROPERTY ${group}_ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  set_property(GLOBAL APPEND PROPERTY ${group}_SETS ${set})
  set_property(GLOBAL APPEND PROPERTY ${group}_SOURCES ${sources})
endfunction()

# miqvera_add_test_executables()
# Makes the executable of each group of test sets (miqvera_add_gtest), in the
# folder that calls it; called once, after every set is defined.
function(miqvera_add_test_executables)
  get_property(groups GLOBAL PROPERTY MIQVERA_TEST_GROUPS)
  foreach(target IN LISTS groups)
    set(group MIQVERA_TEST_GROUP_${target})
    foreach(part SETS SOURCES QT DATABASE LABEL ENVIRONMENT)
      get_property(ARG_${part} GLOBAL PROPERTY ${group}_${part})
    endforeach()
    miqvera_add_test_executable(${target})
  endforeach()
endfunction()

# miqvera_add_test_executable(<target>), with the group's ARG_* in scope.
function(miqvera_add_test_executable target)
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_SETS})
  if(ARG_QT)
    target_link_libraries(${target} PRIVATE qt_test_support GTest::gmock)
  else()
    target_link_libraries(${target} PRIVATE GTest::gmock GTest::gtest_main)
  endif()
  miqvera_warnings(${target})
  miqvera_test_code(${target})
  # Test files share most of their headers and templates: compiled a dozen to
  # a unit they cost about a third of the time apart, and each unit pays some
  # eight seconds of CPU for the precompiled headers alone.
  miqvera_unity_build(${target} 12)
  # The Qt tests share the precompiled Qt, QCoro and GoogleTest headers of
  # one library (tests/support), compiled with the same options.
  if(ARG_QT)
    miqvera_precompile_reuse(${target} qt_test_headers)
    # Most test executables have no header for moc (it reads the headers
    # listed and those beside a source), and loading the precompiled headers
    # would cost their empty moc unit seconds of nothing.
    set(moc_headers "")
    foreach(path IN LISTS ARG_SOURCES)
      string(REGEX REPLACE "\\.cpp$" ".h" header "${path}")
      if(EXISTS "${header}")
        file(STRINGS "${header}" found REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
        list(APPEND moc_headers ${found})
      endif()
    endforeach()
    if(NOT moc_headers)
      get_target_property(binary_dir ${target} BINARY_DIR)
      set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
                                  PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endif()
  # Everything of the mingw build runs under Wine and is labelled host.
  if(CMAKE_CROSSCOMPILING)
    set(ARG_LABEL host)
  endif()
  miqvera_test_cost(cost ${ARG_LABEL})
  set(props LABELS ${ARG_LABEL} COST ${cost})
  # The backend's database (tests/support/test_database.h): each process
  # copies the database of the server that the run starts once.
  if(ARG_DATABASE)
    target_link_libraries(${target} PRIVATE backend_migrations)
    list(APPEND props FIXTURES_REQUIRED backend_database)
  endif()
  if(CMAKE_CROSSCOMPILING)
    # Listing the tests needs Wine, which only runs while the tests run.
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         TEST_PREFIX "host." PROPERTIES ${props})
    return()
  endif()
  list(JOIN props " " properties)
  if(ARG_ENVIRONMENT)
    # One bracket argument holds the whole list, so ctest sets every variable.
    list(JOIN ARG_ENVIRONMENT "@semicolon@" environment)
    string(APPEND properties " ENVIRONMENT [==[${environment}]==]")
  endif()
  miqvera_add_test_suites(${target} "${properties}")
endfunction()

# miqvera_add_test_suites(<target> <properties>)
# Each GoogleTest suite of the target becomes one ctest test with the
# properties (as written in set_tests_properties), listed after each link;
# cmake/MiqveraTestSuites.cmake says why.
function(miqvera_add_test_suites target properties)
  set(semicolon ";")
  set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suite_properties.txt)
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  file(CONFIGURE OUTPUT ${properties_file} CONTENT "${properties}" @ONLY)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
      -D EXECUTABLE=$<TARGET_FILE:${target}>
      -D OUTPUT=${tests_file}
      -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}
      -D PROPERTIES_FILE=${properties_file}
      -P ${MIQVERA_TEST_SUITES_SCRIPT}
    BYPRODUCTS ${tests_file}
    VERBATIM)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${tests_file})
endfunction()

# miqvera_test_paths(<target> <PRIVATE|PUBLIC|INTERFACE> <name> <path> [<name> <path>...])
# Defines each name as its path relative to the checkout (a string literal),
# which the test code turns into a full path with checkoutPath()
# (tests/support/checkout_path.h). A full path in a definition would make the
# target's compiles differ in every checkout and miss the shared compiler
# cache.
function(miqvera_test_paths target scope)
  set(definitions "")
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs name path)
    file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${path}")
    list(APPEND definitions ${name}="${relative}")
  endwhile()
  target_compile_definitions(${target} ${scope} ${definitions})
  target_link_libraries(${target} ${scope} checkout_path)
endfunction()
