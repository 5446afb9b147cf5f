# The linker tests' helpers that run programs and read hex files, built
# here when the linker's tests have not built them (included by the
# driver's tests and the benchmark).
if(NOT TARGET trellis51_test_fixture)
  set(fixture_dir ${CMAKE_SOURCE_DIR}/tests/toolchain/trellis51)
  add_library(trellis51_test_fixture STATIC ${fixture_dir}/omf_builder.cpp ${fixture_dir}/run_program.cpp)
  target_link_libraries(trellis51_test_fixture PUBLIC omf51)
  target_include_directories(trellis51_test_fixture PUBLIC ${fixture_dir})
  target_compile_definitions(trellis51_test_fixture PRIVATE SUITE_TOOL_SREC_CAT="${SUITE_TOOL_SREC_CAT}")
endif()
