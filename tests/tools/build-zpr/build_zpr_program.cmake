# build-zpr, for the tests and the benchmarks alike. Without Qt, and with
# every library linked in, the C library too: each shared library would
# cost its loading at every start, and the dynamic loader itself as much
# again as the rest of a start.
add_executable(build-zpr ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(build-zpr PRIVATE plover51_make)
set_target_properties(build-zpr PROPERTIES SUITE_HEADLESS ON)
suite_static_program(build-zpr WITH_C_LIBRARY)
