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

# miqvera_unity_sources(<target> <batch size> <sources...>)
# Compiles the sources a batch to a translation unit, as CMake's unity build
# does, but each unit includes its sources by paths relative to itself. CMake's
# own units name them by absolute path, so their text, and with it the
# compiler cache's key, differs in every checkout: a clone in another folder
# would compile every unit again. Sources that moc must see (Q_OBJECT in a
# .cpp) stay on their own.
function(miqvera_unity_sources target batch_size)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(batch "")
  set(unit_index 0)
  set(sources ${ARGN})
  list(LENGTH sources remaining)
  foreach(source IN LISTS sources)
    math(EXPR remaining "${remaining} - 1")
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
    set(own_unit FALSE)
    if(EXISTS "${path}")
      file(STRINGS "${path}" moc_lines REGEX "Q_OBJECT|Q_GADGET" LIMIT_COUNT 1)
      if(moc_lines)
        set(own_unit TRUE)
      endif()
    endif()
    if(NOT own_unit)
      list(APPEND batch "${path}")
    endif()
    list(LENGTH batch batch_length)
    if(batch_length GREATER 0 AND (batch_length EQUAL batch_size OR remaining EQUAL 0))
      miqvera_unity_unit(${target} unit_${unit_index} ${batch})
      math(EXPR unit_index "${unit_index} + 1")
      set(batch "")
    endif()
  endforeach()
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

# miqvera_unity_sources_apart(<target> <batch size> <sources...>)
# Handwritten sources keep helpers to themselves under names other sources
# use too; tools/unity_batches puts together only sources where neither
# declares a file-local name the other can see. A source with options of its
# own compiles alone. The batches are planned when the build is configured, so
# before each build a check reads the sources again: an edit that makes a
# batch unsafe fails it and the next run configures the units anew.
function(miqvera_unity_sources_apart target batch_size)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(unit_dir ${binary_dir}/CMakeFiles/${target}.dir/units)
  set(candidates "")
  foreach(source IN LISTS ARGN)
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
    set(own_options "")
    foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS INCLUDE_DIRECTORIES SKIP_UNITY_BUILD_INCLUSION)
      get_source_file_property(value "${path}" ${property})
      if(value)
        set(own_options TRUE)
      endif()
    endforeach()
    if(NOT own_options)
      list(APPEND candidates "${path}")
    endif()
  endforeach()
  set(tool ${CMAKE_SOURCE_DIR}/tools/unity_batches/unity_batches.py)
  set(include_dirs ${source_dir} ${CMAKE_SOURCE_DIR}/engine/include ${CMAKE_SOURCE_DIR}/platform)
  list(TRANSFORM include_dirs PREPEND "-I" OUTPUT_VARIABLE include_options)
  execute_process(
    COMMAND ${MIQVERA_PYTHON} ${tool} ${batch_size} ${include_options} ${candidates}
    OUTPUT_VARIABLE batches
    COMMAND_ERROR_IS_FATAL ANY)
  set(batches_file ${unit_dir}/batches.txt)
  file(CONFIGURE OUTPUT ${batches_file} CONTENT "${batches}" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${batches_file} ${tool})

  set(headers "")
  foreach(dir IN LISTS include_dirs)
    file(GLOB_RECURSE found "${dir}/*.h")
    list(APPEND headers ${found})
  endforeach()
  set(checked ${unit_dir}/batches.checked)
  add_custom_command(OUTPUT ${checked}
    COMMAND ${MIQVERA_PYTHON} ${tool} --check ${batches_file} ${include_options}
    COMMAND ${CMAKE_COMMAND} -E touch ${checked}
    DEPENDS ${tool} ${batches_file} ${candidates} ${headers}
    COMMENT "Checking the sources compiled together as one unit"
    VERBATIM)
  add_custom_target(${target}_unity_check DEPENDS ${checked})
  add_dependencies(${target} ${target}_unity_check)

  string(REPLACE "\n" ";" batches "${batches}")
  set(unit_index 0)
  foreach(batch IN LISTS batches)
    string(REPLACE "|" ";" members "${batch}")
    list(LENGTH members count)
    if(count GREATER 1)
      miqvera_unity_unit(${target} apart_${unit_index} ${members})
      math(EXPR unit_index "${unit_index} + 1")
    endif()
  endforeach()
endfunction()

# miqvera_unity_unit(<target> <name> <sources...>)
# One unit that includes the sources by paths relative to itself; the sources
# themselves are no longer compiled on their own.
function(miqvera_unity_unit target name)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(unit_dir ${binary_dir}/CMakeFiles/${target}.dir/units)
  set(text "/* generated: sources of ${target} compiled as one unit */\n")
  foreach(member IN LISTS ARGN)
    file(RELATIVE_PATH relative "${unit_dir}" "${member}")
    string(APPEND text "#include \"${relative}\"\n")
  endforeach()
  set(unit ${unit_dir}/${name}.cpp)
  # Written only when it changes, so a new configure rebuilds nothing.
  file(CONFIGURE OUTPUT ${unit} CONTENT "${text}" @ONLY)
  set_source_files_properties(${ARGN} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${unit})
  set_source_files_properties(${unit} PROPERTIES SKIP_AUTOGEN ON)
endfunction()
