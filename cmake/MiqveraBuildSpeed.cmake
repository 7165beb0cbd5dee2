# What keeps a clean build short on a small machine: ccache for repeated
# builds, and precompiled headers so the Qt, QCoro and GoogleTest headers are
# parsed once per target instead of once per source file.

option(MIQVERA_PRECOMPILED_HEADERS "Precompile the Qt, QCoro and GoogleTest headers" ON)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # ccache refuses sources compiled against a precompiled header unless it may
  # ignore the header's macros and time stamps; set here so that every
  # machine's cache takes them, whatever its own configuration says.
  if(MIQVERA_PRECOMPILED_HEADERS)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CCACHE_PROGRAM})
  else()
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  endif()
endif()

# miqvera_precompile(<target> <headers...>)
# The headers (angle-bracket names) are precompiled for the target.
function(miqvera_precompile target)
  if(MIQVERA_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# miqvera_precompile_reuse(<target> <from>)
# The target compiles against <from>'s precompiled headers; their compile
# options must match, which the targets that share one are chosen for.
function(miqvera_precompile_reuse target from)
  if(MIQVERA_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
