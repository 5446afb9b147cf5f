# Precompiled headers. Parsing GoogleTest, the standard library and Qt costs
# more than most of our files themselves, so each tree compiles each set of
# headers once, in a host target of its own, and every user reuses it.
#
# A header is only used by a compile with the host's flags: users compile as
# position-independent code, like the hosts (and like everything that uses Qt),
# and set no macro of their own that changes what these headers declare.
# A compile that cannot use the header warns (-Winvalid-pch).
#
# Only with g++. clang is handed a header's paths behind -Xclang, where the
# compiler cache cannot make them relative to the clone, so every compile
# that used one would miss the cache in every other clone: a tree built with
# clang (the fuzz tree) parses its headers each time and shares the cache.

set(SUITE_PCH_STD_HEADERS
  <algorithm> <array> <atomic> <chrono> <cstdint> <cstdio> <cstdlib> <cstring>
  <filesystem> <fstream> <functional> <map> <memory> <mutex> <optional> <set>
  <sstream> <string> <string_view> <thread> <utility> <vector>)
set(SUITE_PCH_GTEST_HEADERS <gtest/gtest.h>)
# The widgets the dialogs and the IDEs are made of; not all of QtWidgets,
# whose header would be half as large again.
set(SUITE_PCH_QT_HEADERS
  <QAbstractScrollArea> <QAction> <QApplication> <QBoxLayout> <QCheckBox>
  <QComboBox> <QDialog> <QDialogButtonBox> <QDir> <QFile> <QFileDialog>
  <QFileInfo> <QGridLayout> <QGroupBox> <QKeyEvent> <QLabel> <QLineEdit>
  <QListWidget> <QMainWindow> <QMenu> <QMenuBar> <QMessageBox> <QPainter>
  <QPointer> <QPushButton> <QRadioButton> <QScrollBar> <QSettings> <QStatusBar>
  <QString> <QStringList> <QTabWidget> <QTimer> <QToolBar> <QTreeWidget>
  <QWidget>)

# The hosts, one per set, made at the top so that no folder's own settings
# reach them. Nothing builds them unless a user needs them. Test and benchmark
# programs find the folders of the tree through <suite_tree.h>.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(SUITE_PCH ON)
else()
  set(SUITE_PCH OFF)
endif()

function(suite_add_precompiled_header_hosts)
  if(NOT SUITE_PCH)
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/suite_pch_host.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Compiles the precompiled headers.\n")
  if(SUITE_TESTS)
    suite_add_pch_host(suite_pch_gtest ${source}
      HEADERS ${SUITE_PCH_STD_HEADERS} ${SUITE_PCH_GTEST_HEADERS} <suite_tree.h>
      LIBS GTest::gtest)
  endif()
  if(SUITE_BENCH AND NOT SUITE_SANITIZE)
    suite_add_pch_host(suite_pch_benchmark ${source}
      HEADERS ${SUITE_PCH_STD_HEADERS} <benchmark/benchmark.h> <suite_tree.h>
      LIBS benchmark::benchmark)
  endif()
  if(SUITE_GUI)
    suite_add_pch_host(suite_pch_qt ${source}
      HEADERS ${SUITE_PCH_STD_HEADERS} ${SUITE_PCH_QT_HEADERS}
      LIBS Qt6::Widgets)
    if(SUITE_TESTS)
      suite_add_pch_host(suite_pch_qt_gtest ${source}
        HEADERS ${SUITE_PCH_STD_HEADERS} ${SUITE_PCH_GTEST_HEADERS} ${SUITE_PCH_QT_HEADERS} <suite_tree.h>
        LIBS GTest::gtest Qt6::Widgets)
    endif()
  endif()
endfunction()

function(suite_add_pch_host name source)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${source})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${name} PRIVATE ${SUITE_TREE_INCLUDE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# suite_precompile_qt(<target>): a Qt component (library or program) reuses
# the tree's header of the standard library and the common widgets.
function(suite_precompile_qt target)
  suite_reuse_precompiled_headers(${target} suite_pch_qt)
endfunction()

# Test and benchmark programs get theirs from suite_add_gtest and
# suite_add_benchmark.
function(suite_reuse_precompiled_headers target host)
  if(NOT TARGET ${host})
    return()
  endif()
  # An executable compiles as position-independent executable code unless
  # told otherwise; the header is position-independent code.
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_compile_options(${target} PRIVATE -fPIC)
  endif()
  # The standard library turns these warnings off around its string copies,
  # where they are false alarms, but g++ 12 does not keep that in a
  # precompiled header. clang knows no such warnings.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()
