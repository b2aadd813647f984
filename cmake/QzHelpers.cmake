# Compiler warnings, sanitizers and the per-folder library/test helpers.

set(QZ_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(QZ_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-unused-parameter)
endif()

if(QZ_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(QZ_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(QZ_SANITIZE)
  message(FATAL_ERROR "QZ_SANITIZE must be empty, address or thread")
endif()

# Fuzz builds instrument every library for coverage; the targets add the libFuzzer main.
if(QZ_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# qz_module(<target> [DEPS ...] [TEST_DEPS ...] [LABELS ...] [EXCLUDE glob...])
# One library per folder from every .cpp in it (recursively), except *_test.cpp,
# *_bench.cpp and *_main.cpp. Every *_test.cpp of the folder goes into one test
# program, <target>_tests, registered with ctest under the folder's name.
function(qz_module target)
  cmake_parse_arguments(M "" "" "DEPS;TEST_DEPS;LABELS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  list(FILTER srcs EXCLUDE REGEX "(_test|_bench|_main|_fuzz)\\.cpp$")
  foreach(ex IN LISTS M_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
    list(FILTER tests EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${QZ_WARNINGS})
  target_link_libraries(${target} PUBLIC ${M_DEPS} Threads::Threads)

  if(QZ_BUILD_TESTS AND tests)
    set(exe ${target}_tests)
    add_executable(${exe} ${tests})
    target_compile_options(${exe} PRIVATE ${QZ_WARNINGS})
    target_link_libraries(${exe} PRIVATE ${target} ${M_TEST_DEPS} GTest::gmock GTest::gtest_main)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    add_test(NAME ${rel} COMMAND ${exe} --gtest_shuffle=0)
    set_tests_properties(${rel} PROPERTIES
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      ENVIRONMENT "QZ_SOURCE_DIR=${CMAKE_SOURCE_DIR};QZ_BINARY_DIR=${CMAKE_BINARY_DIR}"
      LABELS "unit;${M_LABELS}"
      TIMEOUT 300)
  endif()
endfunction()

# qz_test(<name> SOURCES ... DEPS ... [LABELS ...]): an extra test program, for tests
# that need their own process or their own label (slow, threaded, e2e).
function(qz_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT QZ_BUILD_TESTS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${QZ_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    ENVIRONMENT "QZ_SOURCE_DIR=${CMAKE_SOURCE_DIR};QZ_BINARY_DIR=${CMAKE_BINARY_DIR}"
    LABELS "${T_LABELS}"
    TIMEOUT 300)
endfunction()
