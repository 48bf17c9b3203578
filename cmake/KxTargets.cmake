# One function per kind of target, so that a folder's CMakeLists is a call each.

set(KX_WARNINGS -Wall -Wextra -Wshadow)

# Test programs are compiled without optimisation: their time goes into the
# host and the libraries they call, while compiling their long test bodies
# with optimisation took more than half of the whole build.
set(KX_TEST_FLAGS -O0)

# The system's own sources: texts are code page 936 at run time.
# They are compiled one to a unit: a unit of several sources would merge the
# file-local helpers that many of them name alike and the call-site name each
# source defines (UF_CALL_SOURCE), which the listings show.
set(KX_SYSTEM_FLAGS -fexec-charset=GBK -finput-charset=UTF-8)

# The commands, the system's libraries and the bridges share one precompiled
# header: the host's C headers and the standard headers their sources include
# most (counted over the plain build's dependency lists: of 511 sources, 355
# include uf.h, 216 <vector>, 161 <cmath>, 160 <string>, 73 <map>).
# Parsing them was most of a small command's compile time (0.35 to 0.4 s for
# a source of twenty lines, a third of that with them precompiled), while
# loading the header where a source would not have included all of them
# costs less than it saves (on random samples of forty and sixty sources,
# 12.9 and 25.7 processor seconds without, 10.5 and 21.1 with). GCC takes a
# precompiled header only with the -f options it was made with, so it is
# made by a target of its own with the system targets' flags (position
# independent code and hidden visibility come from the project's defaults,
# the sanitizers' options from the build's), and every target that uses it
# is compiled with exactly those. Every header in it has an include guard and
# none depends on a macro a source defines, so a source means what it meant.
# Called once, by the top folder, before the folders add their targets.
function(kx_system_precompiled_header)
  set(source ${CMAKE_BINARY_DIR}/kx_system_pch.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "/* Only the precompiled header is made from this unit. */\n")
  add_library(kx_system_pch OBJECT ${source})
  target_compile_options(kx_system_pch PRIVATE ${KX_WARNINGS} ${KX_SYSTEM_FLAGS})
  target_link_libraries(kx_system_pch PRIVATE kxhost)
  target_precompile_headers(kx_system_pch PRIVATE
    <uf.h> <uf_obj.h> <uf_ui.h> <uf_modl.h> <uf_styler.h> <uf_undo.h> <uf_part.h> <kx_win.h>
    <cstdlib> <cstdio> <cstring> <cmath> <vector> <string> <map>)
endfunction()

# Compiles a system target with the shared precompiled header.
function(kx_use_system_header target)
  target_precompile_headers(${target} REUSE_FROM kx_system_pch)
endfunction()

# Every system target sees the generated dialog item names (cmake/KxDialogs.cmake)
# and is compiled after them.
function(kx_use_dialog_items target)
  target_include_directories(${target} PRIVATE ${KX_DIALOG_ITEMS_DIR})
  add_dependencies(${target} kx_dialog_items)
endfunction()

# kx_library(NAME SOURCES ... [USES ...])
# A static library of the system: frame, geomlib, elecrecord, a library of
# lib/ that several command folders share, or a library a command folder
# keeps for its own commands. USES are the libraries it calls, in one list:
# they are its link graph and the include graph the tier check allows
# (scripts/check_tiers.py). Sees only the host's C headers.
function(kx_library name)
  cmake_parse_arguments(A "" "" "SOURCES;USES" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${KX_WARNINGS} ${KX_SYSTEM_FLAGS})
  kx_use_system_header(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC kxhost ${A_USES})
  kx_use_dialog_items(${name})
  kx_declare(library ${name} "${A_SOURCES}" "${A_USES}")
endfunction()

# kx_declare(KIND NAME SOURCES USES)
# Files a target's declaration for the tier check: its kind, folder, sources
# (relative to the source root) and the libraries it uses. kx_write_declarations writes them all out at the
# end of the configuration.
function(kx_declare kind name sources uses)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(files "")
  foreach(source ${sources})
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${path})
    list(APPEND files ${path})
  endforeach()
  string(REPLACE ";" " " sources "${files}")
  string(REPLACE ";" " " uses "${uses}")
  set_property(GLOBAL APPEND PROPERTY KX_DECLARATIONS "${kind}|${name}|${folder}|${sources}|${uses}")
endfunction()

function(kx_write_declarations)
  get_property(rows GLOBAL PROPERTY KX_DECLARATIONS)
  list(JOIN rows "\n" text)
  file(WRITE ${CMAKE_BINARY_DIR}/kx_declarations.txt "${text}\n")
  kx_write_purposes()
endfunction()

# The one-line purpose of every command for `kxrun --list`
# (commands/purposes.txt): the first sentence of the comment opening the
# command's own source, or the PURPOSE its kx_command gives. Remade when a
# source changes.
function(kx_write_purposes)
  get_property(rows GLOBAL PROPERTY KX_PURPOSES)
  set(manifest ${CMAKE_BINARY_DIR}/kx_purposes.txt)
  list(JOIN rows "\n" text)
  file(WRITE ${manifest}.new "${text}\n")
  file(COPY_FILE ${manifest}.new ${manifest} ONLY_IF_DIFFERENT)
  get_property(sources GLOBAL PROPERTY KX_PURPOSE_SOURCES)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_command(OUTPUT ${KX_COMMAND_DIR}/purposes.txt
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/command_purposes.py ${KX_COMMAND_DIR}/purposes.txt ${manifest}
    DEPENDS ${manifest} ${sources} ${CMAKE_SOURCE_DIR}/scripts/command_purposes.py
    COMMENT "the commands' purposes for kxrun --list")
  add_custom_target(command_purposes ALL DEPENDS ${KX_COMMAND_DIR}/purposes.txt)
  add_dependencies(suite command_purposes kxrun)
  # kxrun --list reads it in the scenario runs of either build.
  add_dependencies(scenario_binaries command_purposes)
endfunction()

# kx_command(NAME [OPTIMISED] SOURCES ... [LINKS ...] [PURPOSE TEXT])
# A command library: a loadable module named exactly like the deliverable,
# exporting its entry points (ufusr, ufusr_ask_unload, ...). PURPOSE is the
# line `kxrun --list` shows, where the opening comment of the command's
# source (NAME.cpp, else the first source) does not fit it. OPTIMISED: at
# -O2 under the sanitizers too, and there without the shared precompiled
# header, which GCC takes at another optimisation than it was made with and
# then crashes in its optimiser.
# `suite`: what a shop runs (kxrun, every command and bridge and the
# commands' purposes), without the test programs; scripts/setup.sh builds it.
add_custom_target(suite)

function(kx_command name)
  cmake_parse_arguments(A "OPTIMISED" "PURPOSE" "SOURCES;LINKS" ${ARGN})
  kx_note_purpose(${name} "${A_SOURCES}" "${A_PURPOSE}")
  if(NOT KX_TEST_ONLY_COMMAND)   # set by kx_test_command: the tests' own commands are not the suite's
    add_dependencies(suite ${name})
  endif()
  add_library(${name} MODULE ${A_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${KX_COMMAND_DIR}
    BUILD_RPATH "${KX_LIB_DIR}")
  target_compile_options(${name} PRIVATE ${KX_WARNINGS} ${KX_SYSTEM_FLAGS})
  if(A_OPTIMISED AND KX_SANITIZE)
    target_compile_options(${name} PRIVATE -O2)
  else()
    kx_use_system_header(${name})
  endif()
  target_link_libraries(${name} PRIVATE kxhost ${A_LINKS} frame)
  # The frame's unload answer joins every command that has none of its own.
  target_link_options(${name} PRIVATE "LINKER:-u,ufusr_ask_unload")
  kx_use_dialog_items(${name})
  set_property(GLOBAL APPEND PROPERTY KX_COMMANDS ${name})
  kx_declare(command ${name} "${A_SOURCES}" "${A_LINKS}")
endfunction()

function(kx_note_purpose name sources purpose)
  list(GET sources 0 source)
  foreach(candidate ${sources})
    get_filename_component(stem ${candidate} NAME_WE)
    if(stem STREQUAL name)
      set(source ${candidate})
    endif()
  endforeach()
  get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY KX_PURPOSES "${name}|${source}|${purpose}")
  set_property(GLOBAL APPEND PROPERTY KX_PURPOSE_SOURCES ${source})
endfunction()

# kx_bridge(NAME RELEASES r1 r2 ... SOURCES ... [LINKS ...])
# A bridge library, loaded by path at run time: one build per host release
# folder, placed in install/kx/application/ug<release>/NAME.so. The releases'
# libraries are one code: their sources are compiled once and linked into
# each release's folder (compiling them again per release was an eighth of
# the compiles of a build).
function(kx_bridge name)
  cmake_parse_arguments(A "" "FILE" "RELEASES;SOURCES;LINKS" ${ARGN})
  if(NOT A_FILE)
    set(A_FILE ${name})
  endif()
  set(objects ${A_FILE}_bridge_objects)
  add_library(${objects} OBJECT ${A_SOURCES})
  target_compile_options(${objects} PRIVATE ${KX_WARNINGS} ${KX_SYSTEM_FLAGS})
  kx_use_system_header(${objects})
  target_link_libraries(${objects} PRIVATE kxhost ${A_LINKS} frame)
  kx_use_dialog_items(${objects})
  foreach(rel ${A_RELEASES})
    string(REPLACE "." "_" relid ${rel})
    set(target ${A_FILE}_ug${relid})
    add_library(${target} MODULE $<TARGET_OBJECTS:${objects}>)
    set_target_properties(${target} PROPERTIES
      PREFIX "" SUFFIX ".so" OUTPUT_NAME ${A_FILE}
      LIBRARY_OUTPUT_DIRECTORY ${KX_INSTALL_ROOT}/kx/application/ug${rel}
      BUILD_RPATH "${KX_LIB_DIR}")
    target_link_libraries(${target} PRIVATE kxhost ${A_LINKS} frame)
    # Commands load bridges by path, so the scenario cases need them built.
    add_dependencies(scenario_binaries ${target})
    add_dependencies(suite ${target})
  endforeach()
  kx_declare(bridge ${A_FILE} "${A_SOURCES}" "${A_LINKS}")
endfunction()

# What also runs under the sanitizers (scripts/test.sh --sanitize): the tests
# labelled `sanitized`, whose programs the target `sanitized_tests` builds.
# They are the host's tests, the unit tests of the shared libraries and
# modules, every scenario case and the fault sweeps of the deliverables in
# KX_SANITIZED_SWEEPS (cmake/KxScenarios.cmake). The benchmarks and the
# command-level test programs, whose behaviour the cases cover, are left out:
# a sanitizer build of everything does not fit beside the plain one in CI.
set(KX_SANITIZED_PROGRAMS
    "^(host|geom|ui|view|csys|drafting|frame|elecrecord|geomlib|glyph)_|^(spark_rules|spark_writer|workflow_rules)_test$|^(camutil_rules|cutter_neck_query|elec_name_note|kx_cam_setup|mach_time_engine|tool_libref)_test$|^(planlib_face_analysis|planner_core|smart_rules|batch_runs)_test$")
add_custom_target(sanitized_tests)
# What CI runs (scripts/test.sh) builds and runs those programs only in the
# sanitizer build: with this on, the plain build leaves them out of `all` and
# registers no test for them.
option(KX_PLAIN_LEAVES_SANITIZED "the plain build leaves out the programs only the sanitizer build runs" OFF)

# Marks a test as one of the sanitized ones and builds TARGETS for them.
function(kx_sanitized_test test)
  set_property(TEST ${test} APPEND PROPERTY LABELS sanitized)
  if(ARGN)
    add_dependencies(sanitized_tests ${ARGN})
  endif()
endfunction()

# The test programs share one precompiled header: GoogleTest and the
# standard headers they include most. Parsing GoogleTest's headers was about
# half of a test file's compile time. The header is made once, by a program
# of its own built with the test programs' flags, so that every test program
# can use it.
function(kx_test_precompiled_header)
  if(TARGET kxtest_pch)
    return()
  endif()
  add_executable(kxtest_pch ${CMAKE_SOURCE_DIR}/tests/support/kxtest_pch.cpp)
  target_compile_options(kxtest_pch PRIVATE ${KX_WARNINGS} ${KX_TEST_FLAGS})
  target_link_libraries(kxtest_pch PRIVATE kxhost kxtestsupport GTest::gtest)
  target_precompile_headers(kxtest_pch PRIVATE
    <gtest/gtest.h> <string> <vector> <map> <set> <cmath> <cstring> <cstdio>
    <cstdlib> <filesystem> <fstream> <sstream> <functional> <algorithm> <array>)
endfunction()

# kx_test(NAME SOURCES ... [LINKS ...] [RUNS target ...])
# A GoogleTest program registered with CTest. RUNS names the commands the
# program runs through kxrun (kxrun itself is then built first too), so that
# it never runs stale binaries; and the test runs after the test
# `scenario_binaries_current`, never while that one relinks kxrun and the
# commands (cmake/KxScenarios.cmake). A program that runs kxrun or loads a
# command or bridge must say so with RUNS (kxrun alone: RUNS kxrun); one whose
# sources call kxtest::run_kxrun without it fails to configure. A program in
# which a test skipped (GTEST_SKIP) and none failed shows as Skipped, never as
# passed. OPTIMISED: compiled with the build's optimisation (and without the
# shared precompiled header, made for the unoptimised flags), for a program
# whose own checks, dense samplings of the result compared point by point,
# cost more unoptimised than the code they judge.
function(kx_test name)
  cmake_parse_arguments(A "OPTIMISED" "" "SOURCES;LINKS;RUNS" ${ARGN})
  if(NOT A_RUNS)
    foreach(src ${A_SOURCES})
      file(READ ${CMAKE_CURRENT_SOURCE_DIR}/${src} text)
      if(text MATCHES "run_kxrun\\(")
        message(FATAL_ERROR "${name}: ${src} runs kxrun; declare what it runs with RUNS")
      endif()
    endforeach()
  endif()
  if(KX_PLAIN_LEAVES_SANITIZED AND NOT KX_SANITIZE AND name MATCHES "${KX_SANITIZED_PROGRAMS}")
    # Run only by the sanitizer build (scripts/test.sh): built here on request.
    add_executable(${name} EXCLUDE_FROM_ALL ${A_SOURCES})
    set(registered FALSE)
  else()
    add_executable(${name} ${A_SOURCES})
    set(registered TRUE)
  endif()
  target_link_libraries(${name} PRIVATE kxhost kxtestsupport kxtest_main ${A_LINKS} GTest::gtest)
  if(A_OPTIMISED)
    target_compile_options(${name} PRIVATE ${KX_WARNINGS})
  else()
    target_compile_options(${name} PRIVATE ${KX_WARNINGS} ${KX_TEST_FLAGS})
    kx_test_precompiled_header()
    target_precompile_headers(${name} REUSE_FROM kxtest_pch)
  endif()
  kx_use_dialog_items(${name})
  if(NOT registered)
    return()
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "KX_SOURCE_DIR=${CMAKE_SOURCE_DIR};KX_BUILD_DIR=${CMAKE_BINARY_DIR}"
    SKIP_RETURN_CODE 77)
  if(A_RUNS)
    add_dependencies(${name} kxrun ${A_RUNS})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED kx_scenario_binaries)
  endif()
  if(name MATCHES "${KX_SANITIZED_PROGRAMS}")
    kx_sanitized_test(${name} ${name})
  endif()
endfunction()
