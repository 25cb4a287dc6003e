# matchfall_module(name dir... DEPS libs...): one static library from every .cpp under the folders.
set(MATCHFALL_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-missing-field-initializers)
# GCC's name; clang (the fuzz build) has no such option.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND MATCHFALL_WARNINGS -Wshadow=local)
endif()
if(MATCHFALL_WERROR)
  list(APPEND MATCHFALL_WARNINGS -Werror)
endif()
# GCC 12 at -O3 reports overlapping copies inside std::string that cannot happen (its bug 105329), and
# reads past the end of vectors it compares with memcmp (seen comparing map keys for ARM64).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND MATCHFALL_WARNINGS -Wno-restrict -Wno-stringop-overread)
endif()

function(matchfall_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS M_UNPARSED_ARGUMENTS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # A folder with headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS} Threads::Threads)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${MATCHFALL_WARNINGS})
  target_link_libraries(${name} PUBLIC ${M_DEPS} Threads::Threads)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
endfunction()

# matchfall_tests(name dir [BOTH_PHYSICS] [FIRST] [SERIAL] DEPS libs...): one test program from every
# .cpp in tests/<dir>. BOTH_PHYSICS runs its table twice: on our physics pieces, and as "bullet.*" on
# Bullet's own. FIRST starts its cases before the others' in a parallel run: they play whole games, and
# started last the longest of them would end the run alone. SERIAL runs each case with no other test
# beside it: its cases time the game, which a machine full of other tests would slow.
function(matchfall_tests name dir)
  cmake_parse_arguments(T "BOTH_PHYSICS;FIRST;SERIAL" "" "DEPS" ${ARGN})
  set(cost 0)
  if(T_FIRST)
    set(cost 1000)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  if(T_BOTH_PHYSICS)
    add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/PiecesMain.cpp)
    target_link_libraries(${name} PRIVATE ${T_DEPS} engine_physics GTest::gtest GTest::gmock)
  else()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest_main GTest::gmock)
  endif()
  target_compile_options(${name} PRIVATE ${MATCHFALL_WARNINGS})
  # Test files are compiled in batches: parsing and instantiating the test framework and the game's headers
  # once per file was most of the cost of every build with tests.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
  target_compile_definitions(${name} PRIVATE
    MATCHFALL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    MATCHFALL_BINARY_DIR="${PROJECT_BINARY_DIR}"
    MATCHFALL_EMULATOR="${emulator}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "MATCHFALL_SOURCE_DIR=${PROJECT_SOURCE_DIR}" COST ${cost} RUN_SERIAL ${T_SERIAL})
  if(T_BOTH_PHYSICS)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_PREFIX "bullet." EXTRA_ARGS --physics=bullet
      PROPERTIES ENVIRONMENT "MATCHFALL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endif()
endfunction()

# matchfall_bench(name file DEPS libs...): one Google Benchmark program.
function(matchfall_bench name file)
  cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
  add_executable(${name} ${file})
  target_compile_options(${name} PRIVATE ${MATCHFALL_WARNINGS})
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE MATCHFALL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
