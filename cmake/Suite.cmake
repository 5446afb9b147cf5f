# Shared build settings and helpers of the suite.

add_compile_options(-Wall -Wextra)

# Fuzzing: every library is built with libFuzzer's coverage hooks (and ASan
# and UBSan), so the fuzz targets under fuzz/ see into all of it.
if(SUITE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "SUITE_FUZZ needs clang: configure with -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  if(SUITE_SANITIZE STREQUAL "")
    set(SUITE_SANITIZE address)
  elseif(NOT SUITE_SANITIZE STREQUAL "address")
    message(FATAL_ERROR "SUITE_FUZZ goes with SUITE_SANITIZE=address only")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The sanitizer trees at -O1 with line tables only, as the sanitizers'
# guides advise: reports keep their file:line stacks and each compile takes
# half the time.
if(SUITE_SANITIZE)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(suite_line_tables -gline-tables-only)
  else()
    set(suite_line_tables -g1)
  endif()
  foreach(lang C CXX)
    foreach(type RELEASE RELWITHDEBINFO)
      set(CMAKE_${lang}_FLAGS_${type} "-O1 ${suite_line_tables} -DNDEBUG")
    endforeach()
  endforeach()
endif()

if(SUITE_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(SUITE_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(SUITE_SANITIZE)
  message(FATAL_ERROR "SUITE_SANITIZE must be empty, address or thread")
endif()

# Shared libraries export only what their header marks.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_BUILD_RPATH "$ORIGIN/../lib")

# The reference tools that the tests and benchmarks run. They are
# installed by scripts/setup; a missing one fails the configuration rather
# than silently skipping the tests that need it.
function(suite_find_reference_tools)
  foreach(tool as31 sdas8051 sdld s51 srec_cat srec_cmp srec_info)
    string(TOUPPER ${tool} var)
    find_program(SUITE_TOOL_${var} ${tool})
    if(NOT SUITE_TOOL_${var})
      message(FATAL_ERROR "${tool} is missing: run scripts/setup")
    endif()
  endforeach()
endfunction()

# Programs that stand alone (the command-line drivers) link every library of
# the suite statically, and the C++ runtime too: each shared library they
# would load costs its mapping, its relocations and its pages at every start,
# more than a whole small run. suite_static_program(<target> [WITH_C_LIBRARY])
# marks one; WITH_C_LIBRARY links the C library in as well, for a program
# whose start-up is measured on its own (no dynamic loader runs at all). A
# library names a shared library it needs through suite_library_link(<lib>
# <out-var>), which picks the static twin for such a program.
function(suite_static_program target)
  cmake_parse_arguments(ARG "WITH_C_LIBRARY" "" "" ${ARGN})
  set_target_properties(${target} PROPERTIES SUITE_STATIC ON)
  # The sanitizers bring their own runtime, which wants the shared one.
  if(NOT SUITE_SANITIZE)
    if(ARG_WITH_C_LIBRARY)
      target_link_options(${target} PRIVATE -static)
      # The start-up code of every library in one place (.text.startup kept
      # apart), so that running it touches a page or two, not one each; the
      # system linker does so unasked.
      if(SUITE_LINKER)
        target_link_options(${target} PRIVATE LINKER:-z,keep-text-section-prefix)
      endif()
    else()
      target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    endif()
  endif()
endfunction()

function(suite_library_link lib out)
  if(TARGET ${lib}_static)
    set(${out} "$<IF:$<BOOL:$<TARGET_PROPERTY:SUITE_STATIC>>,${lib}_static,${lib}>" PARENT_SCOPE)
  else()
    set(${out} ${lib} PARENT_SCOPE)
  endif()
endfunction()

# suite_add_library(<name> SOURCES ... EXPORTS ... [LIBS ...] [PUBLIC_LIBS ...])
# A library in the suite's form: its parts are a static <name>_impl (LIBS
# are theirs), which the tests link and whose private headers in src/ they
# include by name; the exports make the shared <name>, built with
# <NAME>_BUILDING so that its header marks them visible (PUBLIC_LIBS are
# what that header needs). Public headers are included from the tree's root.
function(suite_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;EXPORTS;LIBS;PUBLIC_LIBS" ${ARGN})
  set(libs "")
  foreach(lib IN LISTS ARG_LIBS)
    suite_library_link(${lib} linked)
    list(APPEND libs "${linked}")
  endforeach()
  add_library(${name}_impl STATIC ${ARG_SOURCES})
  target_include_directories(${name}_impl PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name}_impl PUBLIC ${libs})

  add_library(${name} SHARED ${ARG_EXPORTS})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  string(TOUPPER ${name} building)
  target_compile_definitions(${name} PRIVATE ${building}_BUILDING)
  target_link_libraries(${name} PRIVATE ${name}_impl PUBLIC ${ARG_PUBLIC_LIBS})

  # The same exports for a program that stands alone (suite_static_program).
  add_library(${name}_static STATIC EXCLUDE_FROM_ALL ${ARG_EXPORTS})
  target_include_directories(${name}_static PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name}_static PRIVATE ${building}_BUILDING)
  target_link_libraries(${name}_static PUBLIC ${name}_impl)
endfunction()

# Where the tree, the build and the reference tools are, for tests and
# benchmarks. The tools are where they are for every clone. The tree's own
# folders differ from clone to clone: they come from a source generated for
# the program, declared by <suite_tree.h> in its precompiled header, so that
# no compile command names the clone and the compiler cache serves every
# clone alike.
set(SUITE_TREE_INCLUDE_DIR ${CMAKE_BINARY_DIR}/suite_tree)
file(CONFIGURE OUTPUT ${SUITE_TREE_INCLUDE_DIR}/suite_tree.h CONTENT [[
// Generated: the folders of this clone, defined for each test and benchmark.
#pragma once
namespace suite_tree {
const char *sourceDir();
const char *binaryDir();
const char *testDataDir();
// The file that a target of this build makes, as named by suite_target_file.
const char *targetFile(const char *target);
} // namespace suite_tree
]])

function(suite_tree_definitions target)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_tree.cpp)
  set(data_dir ${CMAKE_CURRENT_SOURCE_DIR}/data)
  string(CONFIGURE [[
// Generated: the folders of this clone for @target@.
#include <suite_tree.h>
#include <cstring>
const char *suite_tree::sourceDir() { return "@CMAKE_SOURCE_DIR@"; }
const char *suite_tree::binaryDir() { return "@CMAKE_BINARY_DIR@"; }
const char *suite_tree::testDataDir() { return "@data_dir@"; }
const char *suite_tree::targetFile(const char *target)
{
    static const char *const files[][2] = {
        $<GENEX_EVAL:$<JOIN:$<TARGET_PROPERTY:SUITE_TARGET_FILES>, >> {nullptr, nullptr}};
    for (auto file = files; (*file)[0]; ++file)
        if (std::strcmp((*file)[0], target) == 0)
            return (*file)[1];
    return "";
}
]] content @ONLY)
  file(GENERATE OUTPUT ${source} CONTENT "${content}" TARGET ${target})
  target_sources(${target} PRIVATE ${source})
  # It misses the cache in every new clone: keep it quick.
  set_source_files_properties(${source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  target_include_directories(${target} PRIVATE ${SUITE_TREE_INCLUDE_DIR})
  # The precompiled header declares the folders; without one, every source
  # gets the declaration first.
  if(NOT SUITE_PCH)
    target_compile_options(${target} PRIVATE "SHELL:-include suite_tree.h")
  endif()
  target_compile_definitions(${target} PRIVATE
    "SUITE_SOURCE_DIR=suite_tree::sourceDir()"
    "SUITE_BINARY_DIR=suite_tree::binaryDir()"
    "SUITE_TEST_DATA_DIR=suite_tree::testDataDir()")
  foreach(tool AS31 SDAS8051 SDLD S51 SREC_CAT SREC_CMP SREC_INFO)
    target_compile_definitions(${target} PRIVATE SUITE_TOOL_${tool}="${SUITE_TOOL_${tool}}")
  endforeach()
endfunction()

# suite_target_file(<program> <macro> <target>): <macro> names, in the test
# or benchmark <program>, the file that <target> makes (a driver, a shared
# library), and <program> depends on <target>.
function(suite_target_file program macro target)
  set_property(TARGET ${program} APPEND PROPERTY SUITE_TARGET_FILES "{\"${target}\", \"$<TARGET_FILE:${target}>\"},")
  target_compile_definitions(${program} PRIVATE "${macro}=suite_tree::targetFile(\"${target}\")")
  add_dependencies(${program} ${target})
endfunction()

# suite_add_gtest(<name> SOURCES ... LIBS ... [LABELS ...])
# One test program; every test in it becomes a CTest test. Labels apply to
# every test of the folder (and of its subfolders); the thread-sanitizer
# tree builds and runs only the folders labelled threads. The program
# reuses the tree's precompiled header (with Qt for gui tests and tests
# that name a Qt library), so it sets no macro that changes the standard,
# GoogleTest or Qt headers; it finds the tree's folders through
# SUITE_SOURCE_DIR, SUITE_BINARY_DIR and SUITE_TEST_DATA_DIR (strings made
# at run time, not literals) and the programs it runs through
# suite_target_file, and names no folder of the clone in a definition of
# its own, which would keep other clones from sharing its compiles.
function(suite_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  # Shared test helpers are included from the tree's root (tests/support/).
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  suite_tree_definitions(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(labels ${ARG_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  # Labels go on the folder: discovered tests cannot take a list property.
  set_property(DIRECTORY APPEND PROPERTY LABELS ${labels})
  set_property(GLOBAL APPEND PROPERTY SUITE_TEST_PROGRAMS ${name})
  # Tests of the GUI, or that name a Qt library, get the header with Qt.
  set(header suite_pch_gtest)
  if(TARGET suite_pch_qt_gtest AND ("gui" IN_LIST labels OR ARG_LIBS MATCHES "(^|;)Qt6::"))
    set(header suite_pch_qt_gtest)
  endif()
  suite_reuse_precompiled_headers(${name} ${header})
endfunction()

# One target per test label, tests-<label>, that builds the test programs
# whose folder carries the label and what they need: a tree that runs only
# some labels builds only those. Called once every folder is added.
function(suite_add_label_targets)
  get_property(programs GLOBAL PROPERTY SUITE_TEST_PROGRAMS)
  foreach(program IN LISTS programs)
    # A folder's labels apply to its subfolders too.
    get_target_property(dir ${program} SOURCE_DIR)
    set(labels "")
    while(dir)
      get_property(dir_labels DIRECTORY ${dir} PROPERTY LABELS)
      list(APPEND labels ${dir_labels})
      get_property(dir DIRECTORY ${dir} PROPERTY PARENT_DIRECTORY)
    endwhile()
    list(REMOVE_DUPLICATES labels)
    foreach(label IN LISTS labels)
      if(NOT TARGET tests-${label})
        add_custom_target(tests-${label})
      endif()
      add_dependencies(tests-${label} ${program})
    endforeach()
  endforeach()
endfunction()

# suite_add_benchmark(<name> SOURCES ... LIBS ...)
function(suite_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  suite_tree_definitions(${name})
  suite_reuse_precompiled_headers(${name} suite_pch_benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# suite_add_fuzzer(<name> SOURCES ... LIBS ... [OPTIONS ...])
# A libFuzzer target, fuzz/<name> in the build tree (only with SUITE_FUZZ),
# and a test that replays its corpus, fuzz/corpus/<name>, once: every input
# found so far must still pass. OPTIONS are libFuzzer flags for the replay
# and for scripts/fuzz (which reads them from fuzz/<name>.options); every
# target gets a time-out and a memory cap.
function(suite_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;OPTIONS" ${ARGN})
  if(NOT SUITE_FUZZ)
    return()
  endif()
  foreach(lib IN LISTS ARG_LIBS)
    if(NOT TARGET ${lib})
      return()  # its component is left out (SUITE_ONLY)
    endif()
  endforeach()
  set(target fuzz_${name})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  set(options -timeout=10 -rss_limit_mb=2048 ${ARG_OPTIONS})
  string(REPLACE ";" " " options_text "${options}")
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz/${name}.options "${options_text}\n")
  if(SUITE_TESTS)
    add_test(NAME fuzz.${name}.corpus COMMAND ${target} ${options} -runs=0 ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
    set_tests_properties(fuzz.${name}.corpus PROPERTIES LABELS fuzz)
  endif()
endfunction()
