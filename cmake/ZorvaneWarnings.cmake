# True in `result` when `target` links `library`, directly or through our own targets
# (the walk stops at imported targets such as Qt's).
function(zv_links_library target library result)
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(current STREQUAL library)
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(imported ${current} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(direct ${current} LINK_LIBRARIES)
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    foreach(next IN LISTS direct interface)
      if(next AND NOT next MATCHES "NOTFOUND$" AND NOT next MATCHES "^\\$<")
        list(APPEND pending ${next})
      endif()
    endforeach()
  endwhile()
  set(${result} FALSE PARENT_SCOPE)
endfunction()

# Precompiled headers: the Qt (and, in test programs, GoogleTest) headers that nearly
# every file of a target includes are parsed once per target instead of once per file.
# Only for targets of three files or more, where the one precompile pays off. Every file
# still includes what it uses, so a build without them (ZV_PCH=OFF) compiles the same.
function(zv_precompile_headers target)
  if(NOT ZV_PCH)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(LENGTH sources count)
  if(count LESS 3)
    return()
  endif()
  set(headers <functional> <memory> <string> <vector>)
  zv_links_library(${target} Qt6::Core core)
  zv_links_library(${target} Qt6::Widgets widgets)
  if(core OR widgets)
    list(APPEND headers <QtCore/QByteArray> <QtCore/QList> <QtCore/QObject> <QtCore/QString>
                        <QtCore/QStringList> <QtCore/QVariant>)
  endif()
  if(widgets)
    list(APPEND headers <QtGui/QPainter> <QtWidgets/QWidget>)
  endif()
  zv_links_library(${target} GTest::gtest gtest)
  if(gtest)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# Every target of our own gets the same warnings (as errors), precompiled headers (see
# above) and, in a sanitizer build, address and undefined-behaviour instrumentation.
function(zv_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-error=deprecated-declarations)
  # In a unity build a file's own types in an unnamed namespace look to GCC like a
  # header's, and it warns of every class that holds one; each file still has its own.
  if(CMAKE_UNITY_BUILD)
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(ZV_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined
      -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  zv_precompile_headers(${target})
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
