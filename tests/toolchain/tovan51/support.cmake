# Program generator and child processes, shared by the tests and the benchmark.
if(NOT TARGET tovan51_test_support)
  set(tovan51_support_dir ${CMAKE_SOURCE_DIR}/tests/toolchain/tovan51)
  add_library(tovan51_test_support STATIC
    ${tovan51_support_dir}/program_generator.cpp
    ${tovan51_support_dir}/child_process.cpp)
  target_include_directories(tovan51_test_support PUBLIC ${tovan51_support_dir})
endif()
