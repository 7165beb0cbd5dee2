# GoogleTest for both builds: the Linux build uses Debian's prebuilt
# libraries; the mingw build compiles Debian's googletest sources.
include(GoogleTest)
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
# QtTest defines the target's absolute source and build folders for its own
# test main, which these tests do not use; left in, they would make every
# checkout's compiles differ and defeat the shared compiler cache.
function(miqvera_test_code target)
  target_compile_options(${target} PRIVATE -Og -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
endfunction()

# miqvera_add_gtest(<target> [QT] LABEL <label> SOURCES <files...> LIBS <libs...>)
# One test executable; each test case becomes a ctest test with the label.
# QT: the tests run inside a QGuiApplication (offscreen) with the helpers of
# tests/support.
function(miqvera_add_gtest target)
  cmake_parse_arguments(ARG "QT" "LABEL" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  if(ARG_QT)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} qt_test_support GTest::gmock)
  else()
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  endif()
  miqvera_warnings(${target})
  miqvera_test_code(${target})
  # Test files share most of their headers and templates: compiled a few to
  # a unit they cost about a third of the time apart. Names private to a test
  # file must therefore be unique within its executable.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
  # In a unit every file but the first reads as included, so GCC would warn
  # about each test whose fixture is file-local.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  # The Qt tests share the precompiled Qt, QCoro and GoogleTest headers of
  # one library (tests/support), compiled with the same options.
  if(ARG_QT)
    miqvera_precompile_reuse(${target} qt_test_headers)
  endif()
  # Everything of the mingw build runs under Wine and is labelled host.
  if(CMAKE_CROSSCOMPILING)
    set(ARG_LABEL host)
  endif()
  set(props LABELS ${ARG_LABEL})
  if(ARG_ENVIRONMENT)
    list(APPEND props ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  if(CMAKE_CROSSCOMPILING)
    # Listing the tests needs Wine, which only runs while the tests run.
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         TEST_PREFIX "host." PROPERTIES ${props})
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
  endif()
endfunction()
