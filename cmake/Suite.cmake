# Shared build settings and helpers of the suite.

add_compile_options(-Wall -Wextra)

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

# Where the tree, the build and the reference tools are, for tests and
# benchmarks.
function(suite_tree_definitions target)
  target_compile_definitions(${target} PRIVATE
    SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    SUITE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  foreach(tool AS31 SDAS8051 SDLD S51 SREC_CAT SREC_CMP SREC_INFO)
    target_compile_definitions(${target} PRIVATE SUITE_TOOL_${tool}="${SUITE_TOOL_${tool}}")
  endforeach()
endfunction()

# suite_add_gtest(<name> SOURCES ... LIBS ... [LABELS ...])
# One test program; every test in it becomes a CTest test. Labels apply to
# every test of the folder (and of its subfolders).
function(suite_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  suite_tree_definitions(${name})
  target_compile_definitions(${name} PRIVATE SUITE_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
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
endfunction()

# suite_add_benchmark(<name> SOURCES ... LIBS ...)
function(suite_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  suite_tree_definitions(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
