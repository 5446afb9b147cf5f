# Batched compiles. Every target compiles its sources a batch at a time: one
# compiler run reads the headers, the precompiled one included, and makes the
# templates they share once for the whole batch instead of once per source.
# A cold build of the whole suite takes less than half the processor time it
# takes file by file.
#
# CMake's own unity builds include each source by its absolute path, so the
# batch files differ from clone to clone and the compiler cache would miss in
# every new clone. Ours include them by paths relative to the batch file,
# which are the same in every clone whose build folder sits inside it.
#
# The sources of a batch share one translation unit: names at file scope
# (anonymous namespaces included) must differ between the sources of a
# target.

option(SUITE_BATCH_COMPILE "Compile each target's sources in batches" ON)
set(SUITE_BATCH_SIZE 16 CACHE STRING "Sources per batch")

# suite_batch_compile_all(): every target defined so far, in every folder.
function(suite_batch_compile_all)
  if(NOT SUITE_BATCH_COMPILE)
    return()
  endif()
  suite_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    suite_batch_compile(${target})
  endforeach()
endfunction()

function(suite_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    suite_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(suite_batch_compile target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(batch_dir ${binary_dir}/CMakeFiles/${target}.dir/batches)
  # Only the clone's own C++ sources: generated ones (the build folder's)
  # and generator expressions stay as they are.
  set(batched)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${source} in_clone)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${source} in_build)
    if(NOT in_clone OR in_build)
      continue()
    endif()
    list(APPEND batched ${source})
  endforeach()
  # Even a single source goes through a batch file: a source listed by
  # two targets of a folder is either compiled on its own or in batches.
  set(index 0)
  set(batch_files)
  list(LENGTH batched count)
  while(index LESS count)
    math(EXPR number "${index} / ${SUITE_BATCH_SIZE}")
    list(SUBLIST batched ${index} ${SUITE_BATCH_SIZE} batch)
    set(content "// Compiles these sources as one; made by the build.\n")
    foreach(source IN LISTS batch)
      file(RELATIVE_PATH relative ${batch_dir} ${source})
      string(APPEND content "#include \"${relative}\"\n")
    endforeach()
    set(batch_file ${batch_dir}/batch_${number}.cpp)
    # Written only when changed, so that a new configure rebuilds nothing.
    file(CONFIGURE OUTPUT ${batch_file} CONTENT "${content}")
    list(APPEND batch_files ${batch_file})
    math(EXPR index "${index} + ${SUITE_BATCH_SIZE}")
  endwhile()
  if(batch_files)
    set_source_files_properties(${batched} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${batch_files})
    # g++ takes the included sources for headers and would warn of every
    # class that uses one of the batch's anonymous namespaces.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()
