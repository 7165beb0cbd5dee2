# What keeps a clean build short on a small machine: ccache for repeated
# builds, and precompiled headers so the Qt, QCoro and GoogleTest headers are
# parsed once per target instead of once per source file.

option(MIQVERA_PRECOMPILED_HEADERS "Precompile the Qt, QCoro and GoogleTest headers" ON)
# The system's Python first: a version manager's shim takes seconds to start.
find_program(MIQVERA_PYTHON python3 PATHS /usr/bin /bin NO_DEFAULT_PATH)
find_program(MIQVERA_PYTHON python3 REQUIRED)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # The cache is keyed on paths relative to the checkout (base_dir) and not on
  # the build folder (hash_dir), so a clone in another folder, as CI makes,
  # reuses what any earlier checkout compiled. A precompiled header taken from
  # the cache is byte for byte the one compiled before, so the sources built
  # against it hit as well.
  # Each hit hashes every file the source included, the precompiled header's
  # 160 to 210 MB among them: over a second a hit. The inode cache keeps those
  # hashes between compiles (keyed on inode, size and times), and a hit takes
  # a quarter of a second; the keys themselves stay the same.
  set(ccache_env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_INODECACHE=true)
  # ccache refuses sources compiled against a precompiled header unless it may
  # ignore the header's macros and time stamps; set here so that every
  # machine's cache takes them, whatever its own configuration says.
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

# miqvera_unity_build(<target> <batch size>)
# The target's sources compile a batch to a translation unit (CMake's unity
# build): each unit pays seconds for the precompiled headers and the templates
# its sources share, so a clean build takes a fraction of the time of one
# source to a unit. A source with options of its own (definitions, include
# folders) compiles alone, as CMake does with any such source.
#
# In a unit the sources read as one file, so a name private to one source
# (in an anonymous namespace, `static`, a file-scope alias or macro) is seen by
# the sources after it: such names are unique within a target, and a source
# never opens a namespace with `using namespace` at file scope.
#
# GCC reads every source of a unit but its first as a header, and warns
# (subobject-linkage) about each type of external linkage with a member of a
# type of the source's own anonymous namespace: a coroutine's frame that holds
# a file-local helper, a test fixture. Within one translation unit that is
# exactly what such a type may do; the warning is for headers shared by
# several units, which these sources are not.
option(MIQVERA_UNITY_BUILD "Compile the library and the tests a batch of sources to a unit" ON)
function(miqvera_unity_build target batch_size)
  if(NOT MIQVERA_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch_size})
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# miqvera_cache_moc()
# Every target's moc runs through tools/moc_cache, so a clone in another
# folder takes moc's output from what an earlier checkout made. moc costs about
# two seconds of CPU a header here and the compiler cache does not serve it.
# Called once, after every target is defined.
function(miqvera_cache_moc)
  if(NOT TARGET Qt6::moc)
    return()
  endif()
  get_target_property(real_moc Qt6::moc IMPORTED_LOCATION)
  if(NOT real_moc)
    return()
  endif()
  # moc is handed the compiler's include path and would parse all of the C++
  # standard library that Qt's headers pull in, though nothing there is for
  # moc; the wrapper leaves those folders out (tools/moc_cache says why).
  set(standard_library ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
  list(FILTER standard_library INCLUDE REGEX "/c\\+\\+(/|$)")
  set(wrapper ${CMAKE_BINARY_DIR}/tools/moc-cached)
  file(CONFIGURE OUTPUT ${wrapper} CONTENT [[#!/bin/sh
MIQVERA_MOC_REAL='@real_moc@' MIQVERA_MOC_SOURCE_DIR='@CMAKE_SOURCE_DIR@' MIQVERA_MOC_BINARY_DIR='@CMAKE_BINARY_DIR@' \
MIQVERA_MOC_SKIP_INCLUDES='@standard_library@' \
  exec '@MIQVERA_PYTHON@' -S '@CMAKE_SOURCE_DIR@/tools/moc_cache/moc_cache.py' "$@"
]] @ONLY)
  file(CHMOD ${wrapper} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
       WORLD_EXECUTE)
  set(folders ${CMAKE_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_directory_property(targets DIRECTORY ${folder} BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(automoc ${target} AUTOMOC)
      if(automoc)
        set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
      endif()
    endforeach()
    get_directory_property(children DIRECTORY ${folder} SUBDIRECTORIES)
    list(APPEND folders ${children})
  endwhile()
endfunction()
