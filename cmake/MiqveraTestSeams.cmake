# Doors through which tests drive the real programs from outside: the
# runner's --automation mode and socket name (MIQVERA_RUNNER_SOCKET), the
# clock offset of the application and the host (MIQVERA_CLOCK_OFFSET_MS) and
# the host's sound record (MIQVERA_SOUND_RECORD) and plain http to the Quran
# hosts on this machine (MIQVERA_LOOPBACK_HTTP). A user's build has none of
# them: they are compiled in only when this is on, as the presets that
# scripts/test and scripts/run use have it, and only such a build has tests.
option(MIQVERA_TEST_SEAMS "Build the test seams into the programs, and the tests" OFF)

# miqvera_test_seams(<sources...>)
# The sources (of the calling folder's targets) see MIQVERA_TEST_SEAMS
# defined in a test build. Set on the files that hold a seam rather than on
# whole targets, so the rest of a target builds the same either way.
function(miqvera_test_seams)
  if(MIQVERA_TEST_SEAMS)
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_DEFINITIONS MIQVERA_TEST_SEAMS)
  endif()
endfunction()
