# What keeps a build cheap: a compiler cache shared by every clone on the
# machine, and a fast linker.

# ccache, with its cache in the user's cache folder (~/.cache/ccache), so a
# fresh clone at another path starts from what any other clone compiled:
# paths under the source folder are hashed relative to it, and the working
# folder is left out of the hash. The precompiled headers need the pch and
# time sloppiness, and the include-time sloppiness because each tree writes
# its header just before the compiles that use it; the inode cache hashes
# each (large) precompiled header once instead of once per compile. In the
# depend mode a miss costs no extra preprocessor run.
option(SUITE_CCACHE "Compile through ccache when it is installed" ON)
if(SUITE_CCACHE)
  find_program(SUITE_CCACHE_PROGRAM ccache)
  find_program(SUITE_ENV_PROGRAM env)
endif()
# A launcher given as plain "ccache" gets the same settings.
if(SUITE_CCACHE AND SUITE_CCACHE_PROGRAM AND SUITE_ENV_PROGRAM
   AND (NOT CMAKE_CXX_COMPILER_LAUNCHER OR CMAKE_CXX_COMPILER_LAUNCHER MATCHES "(^|/)ccache$"))
  set(suite_launcher
    ${SUITE_ENV_PROGRAM}
    CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
    CCACHE_NOHASHDIR=1
    CCACHE_DEPEND=1
    CCACHE_INODECACHE=1
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${SUITE_CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${suite_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${suite_launcher})
endif()

# mold, else lld; the system linker when neither is installed.
option(SUITE_FAST_LINKER "Link with mold or lld when installed" ON)
if(SUITE_FAST_LINKER)
  include(CheckLinkerFlag)
  foreach(linker mold lld)
    check_linker_flag(CXX -fuse-ld=${linker} SUITE_LINKER_${linker})
    if(SUITE_LINKER_${linker})
      add_link_options(-fuse-ld=${linker})
      set(SUITE_LINKER ${linker})
      break()
    endif()
  endforeach()
endif()

# QtTest defines the folders of QFINDTESTDATA for each program that links it:
# absolute paths on every compile of a Qt test, which would keep the cache
# from sharing those objects between clones. Our tests find their data
# through SUITE_TEST_DATA_DIR.
function(suite_drop_qt_test_folders)
  get_target_property(definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
  list(FILTER definitions EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
  set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${definitions}")
endfunction()
