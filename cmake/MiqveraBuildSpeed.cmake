# What keeps a clean build short on a small machine: ccache for repeated
# builds, and precompiled headers so the Qt, QCoro and GoogleTest headers are
# parsed once per target instead of once per source file.

option(MIQVERA_PRECOMPILED_HEADERS "Precompile the Qt, QCoro and GoogleTest headers" ON)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # The cache is keyed on paths relative to the checkout (base_dir) and not on
  # the build folder (hash_dir), so a clone in another folder, as CI makes,
  # reuses what any earlier checkout compiled. A precompiled header taken from
  # the cache is byte for byte the one compiled before, so the sources built
  # against it hit as well. ccache refuses sources compiled against a
  # precompiled header unless it may ignore the header's macros and time
  # stamps; set here so that every machine's cache takes them, whatever its
  # own configuration says.
  set(ccache_env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1)
  if(MIQVERA_PRECOMPILED_HEADERS)
    list(APPEND ccache_env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime)
  endif()
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env ${ccache_env} ${CCACHE_PROGRAM})
endif()

# Paths the compiler writes into objects (file names in assertions and line
# tables) are relative to the checkout, so every clone builds the same bytes.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)

# Linking is a good part of a clean build (the tests are many executables over
# one large library): lld links in a fraction of the GNU linker's time.
if(NOT CMAKE_CROSSCOMPILING)
  find_program(LLD_PROGRAM ld.lld)
  if(LLD_PROGRAM)
    add_link_options(-fuse-ld=lld)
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
