# Scenario cases as data: every folder tests/scenarios/DELIVERABLE/CASE/ with
# a `command` file is one CTest test run by tests/scenarios/run-case.sh, and a
# case with a `sweep` file also gets its fault sweep, split into shards that
# run in parallel. The format is in tests/scenarios/README.md.

set(KX_SCENARIO_DRIVER ${CMAKE_SOURCE_DIR}/tests/scenarios/run-case.sh)

# Everything the cases run is built before them: `scenario_binaries` gathers
# kxrun, the commands and the fixtures, and the test `scenario_binaries_current`
# builds it first whenever CTest runs a case, so a case never runs a stale
# command.
add_custom_target(scenario_binaries ALL)
add_dependencies(scenario_binaries kxrun)
add_test(NAME scenario_binaries_current
         COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target scenario_binaries)
set_tests_properties(scenario_binaries_current PROPERTIES FIXTURES_SETUP kx_scenario_binaries)
kx_sanitized_test(scenario_binaries_current scenario_binaries)

# Cases that start from the same fixture, earlier run and configuration share
# the part made for the first of them (run-case.sh, "shared starts"); before
# the cases of every CTest run the starts of other binaries go. Those of the
# binaries as built stay: another CTest run in this build folder may be
# using them (tests/scenarios/starts-folder.sh).
set(KX_SCENARIO_STARTS ${CMAKE_BINARY_DIR}/scenario-starts)
add_test(NAME scenario_starts_cleared
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/starts-folder.sh --clear)
set_tests_properties(scenario_starts_cleared PROPERTIES FIXTURES_SETUP kx_scenario_binaries
  ENVIRONMENT "KX_SOURCE_DIR=${CMAKE_SOURCE_DIR};KX_BUILD_DIR=${CMAKE_BINARY_DIR};KX_SCENARIO_STARTS=${KX_SCENARIO_STARTS}")
kx_sanitized_test(scenario_starts_cleared)

# The deliverables whose fault sweeps also run under the sanitizers: the
# failure paths of the workflow and of the shared modules it drives. Every
# case of every deliverable runs there.
set(KX_SANITIZED_SWEEPS workflow_step_driver)

# Every shard of a sweep repeats the run that records the calls, so shards pay
# only where cores run them side by side: at most one per two cores.
# (nproc counts the cores this process may use, which the machine's count
# does not when the build is confined to a few.)
execute_process(COMMAND nproc OUTPUT_VARIABLE kx_cores OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE kx_nproc_failed)
if(kx_nproc_failed OR NOT kx_cores MATCHES "^[0-9]+$")
  cmake_host_system_information(RESULT kx_cores QUERY NUMBER_OF_LOGICAL_CORES)
endif()
math(EXPR kx_shards_max "${kx_cores} / 2")
if(kx_shards_max LESS 1)
  set(kx_shards_max 1)
endif()
set(KX_SWEEP_SHARDS_MAX ${kx_shards_max} CACHE STRING "most shards a fault sweep is split into")

# In the sanitizer build the cases take the kernel's blocks from the kernel's
# own allocator (OpenCASCADE's MMGT_OPT=1) instead of the sanitizer's: the
# commands see the kernel only through the host's C interface, so every block
# they allocate, read and free is still checked, and the host's own tests
# (host_*, geom_*, ...) keep the kernel on the sanitizer's allocator, where
# the host's use of the kernel's memory is checked. On the cases that build
# electrodes and sheets the sanitizer's allocator took half the time (the
# ten-electrode composer case: 40 s of processor time against 19 s).
set(KX_SCENARIO_KERNEL_MEMORY "MMGT_OPT=1")

# The shared start of a case (run-case.sh, "shared starts"): cases whose
# part, fixture, earlier run and configuration overlay agree start from one
# part. KEY names them; the first case of a start adds the test
# scenario_start/DELIVERABLE/CASE that makes it, as the setup of the CTest
# fixture kx_start_KEY its cases require, so that CTest makes it before them
# and no case waits on another making it. Set in VAR: the fixture, or ""
# for a case that starts from no fixture or earlier run.
function(kx_scenario_start case_dir test_name env var)
  set(${var} "" PARENT_SCOPE)
  if(NOT EXISTS ${case_dir}/fixture AND NOT EXISTS ${case_dir}/prepare)
    return()
  endif()
  set(text "")
  foreach(f part fixture prepare prepare.answers fixture.after conf.remove)
    if(EXISTS ${case_dir}/${f})
      file(READ ${case_dir}/${f} content)
      string(APPEND text "== ${f}\n${content}")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${case_dir}/${f})
    endif()
  endforeach()
  file(GLOB_RECURSE overlay RELATIVE ${case_dir} ${case_dir}/*.def.lines ${case_dir}/conf/*)
  list(SORT overlay)
  foreach(f ${overlay})
    file(SHA1 ${case_dir}/${f} digest)
    string(APPEND text "== ${f} ${digest}\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${case_dir}/${f})
  endforeach()
  string(SHA1 key "${text}")
  get_property(made GLOBAL PROPERTY KX_SCENARIO_START_${key} SET)
  if(NOT made)
    set_property(GLOBAL PROPERTY KX_SCENARIO_START_${key} ${test_name})
    add_test(NAME scenario_start/${test_name} COMMAND bash ${KX_SCENARIO_DRIVER} --start ${case_dir})
    set_tests_properties(scenario_start/${test_name} PROPERTIES
      ENVIRONMENT "${env}" LABELS "scenario_start"
      FIXTURES_SETUP kx_start_${key} FIXTURES_REQUIRED kx_scenario_binaries)
    # Every case runs in the sanitizer build, so every start is made there;
    # the plain build makes those its sweeps require (CTest adds a fixture's
    # setup to the tests that require it).
    kx_sanitized_test(scenario_start/${test_name})
  endif()
  set(${var} kx_start_${key} PARENT_SCOPE)
endfunction()

# kx_scenario_cases(DELIVERABLE [NEEDS target ...])
# Adds the cases of tests/scenarios/DELIVERABLE as tests
# "scenario/DELIVERABLE/CASE" (labels: scenario, DELIVERABLE) and their sweeps
# as "sweep/DELIVERABLE/CASE/K" (labels: sweep, DELIVERABLE). DELIVERABLE is
# the command target the cases run (or kxrun for the runner's own cases);
# NEEDS names further targets they run (fixture commands, other commands).
function(kx_scenario_cases deliverable)
  cmake_parse_arguments(A "" "" "NEEDS" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/tests/scenarios/${deliverable})
  file(GLOB commands CONFIGURE_DEPENDS ${dir}/*/command)
  if(NOT commands)
    message(FATAL_ERROR "kx_scenario_cases(${deliverable}): no case folder with a command file in ${dir}")
  endif()
  add_dependencies(scenario_binaries ${deliverable} ${A_NEEDS})
  set(env "KX_SOURCE_DIR=${CMAKE_SOURCE_DIR};KX_BUILD_DIR=${CMAKE_BINARY_DIR};KX_SCENARIO_STARTS=${KX_SCENARIO_STARTS}")
  if(KX_SANITIZE)
    list(APPEND env ${KX_SCENARIO_KERNEL_MEMORY})
  endif()
  foreach(command ${commands})
    get_filename_component(case_dir ${command} DIRECTORY)
    get_filename_component(case ${case_dir} NAME)
    kx_scenario_start(${case_dir} ${deliverable}/${case} "${env}" start)
    set(test scenario/${deliverable}/${case})
    add_test(NAME ${test} COMMAND bash ${KX_SCENARIO_DRIVER} ${case_dir})
    set_tests_properties(${test} PROPERTIES
      ENVIRONMENT "${env}" LABELS "scenario;${deliverable}"
      FIXTURES_REQUIRED "kx_scenario_binaries;${start}")
    kx_sanitized_test(${test})
    if(EXISTS ${case_dir}/sweep)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${case_dir}/sweep)
      file(STRINGS ${case_dir}/sweep shard_line REGEX "^shards +[0-9]+")
      set(shards 4)
      if(shard_line)
        string(REGEX REPLACE "^shards +([0-9]+).*" "\\1" shards "${shard_line}")
      endif()
      if(shards GREATER KX_SWEEP_SHARDS_MAX)
        set(shards ${KX_SWEEP_SHARDS_MAX})
      endif()
      math(EXPR last "${shards} - 1")
      foreach(k RANGE ${last})
        set(test sweep/${deliverable}/${case}/${k})
        add_test(NAME ${test} COMMAND bash ${KX_SCENARIO_DRIVER} --sweep ${k}/${shards} ${case_dir})
        set_tests_properties(${test} PROPERTIES
          ENVIRONMENT "${env}" LABELS "sweep;${deliverable}"
          FIXTURES_REQUIRED "kx_scenario_binaries;${start}")
        if(deliverable IN_LIST KX_SANITIZED_SWEEPS)
          kx_sanitized_test(${test})
        endif()
      endforeach()
    endif()
  endforeach()
endfunction()
