# Every target of our own gets the same warnings (as errors) and, in a sanitizer
# build, address and undefined-behaviour instrumentation.
function(zv_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-error=deprecated-declarations)
  if(ZV_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined
      -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# zv_library(NAME SOURCES... [DEPS libs...]): a static library of one folder.
function(zv_library name)
  cmake_parse_arguments(ZV "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ZV_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ZV_DEPS} PRIVATE ${ZV_PRIVATE_DEPS})
  zv_target_defaults(${name})
endfunction()

include(GoogleTest)

# zv_test(NAME SOURCES... DEPS libs...): one GoogleTest program under CTest, each of its
# test cases a CTest test of its own, "NAME.Suite.Case", labelled NAME: `ctest -R` picks
# single cases (or a whole program by its name) and a retry runs again only the case that
# failed. The cases are listed when ctest runs, never at build time, so a build runs no
# test program. Widget tests run offscreen; every test makes its own device folder.
function(zv_test name)
  cmake_parse_arguments(ZV "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ZV_SOURCES})
  target_link_libraries(${name} PRIVATE ${ZV_DEPS} zv_testsupport GTest::gtest GTest::gmock)
  zv_target_defaults(${name})
  gtest_discover_tests(${name} TEST_PREFIX "${name}." TEST_LIST ${name}_TESTS NO_PRETTY_VALUES
                       DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
  # The environment of every case. It is set by a file of our own that CTest reads after
  # the cases were listed, since a list value (the environment) does not pass through the
  # discovery's PROPERTIES intact.
  set(environment "QT_QPA_PLATFORM=offscreen;ZORVANE_DEVICE=;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  set(properties ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${properties}
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES\n"
    "    ENVIRONMENT \"${environment}\" TIMEOUT 600 LABELS ${name})\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties})
endfunction()
