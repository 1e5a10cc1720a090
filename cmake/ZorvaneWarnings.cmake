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

# zv_test(NAME SOURCES... DEPS libs...): one GoogleTest program under CTest.
# Widget tests run offscreen; every test makes its own device folder.
function(zv_test name)
  cmake_parse_arguments(ZV "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ZV_SOURCES})
  target_link_libraries(${name} PRIVATE ${ZV_DEPS} zv_testsupport GTest::gtest GTest::gmock)
  zv_target_defaults(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZORVANE_DEVICE=;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    TIMEOUT 600)
endfunction()
