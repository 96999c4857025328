# frolix_module(NAME <target> [DEPS ...]): a static library made of every .cpp in the current folder
# and its sub-folders, with the repository root on the include path (includes read "engine/core/...").
function(frolix_module)
  cmake_parse_arguments(M "" "NAME" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(srcs)
    add_library(${M_NAME} STATIC ${srcs})
    target_include_directories(${M_NAME} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${M_NAME} PUBLIC ${M_DEPS})
  else()
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${M_NAME} INTERFACE ${M_DEPS})
  endif()
endfunction()

# frolix_test(NAME <exe> DIR <folder> DEPS ... [TEST_FILTER <gtest filter>] [COST <n>]): one GoogleTest
# executable from every .cpp in DIR; CTest gets the cases the filter passes (all by default), the costly
# ones (COST) started first.
function(frolix_test)
  cmake_parse_arguments(T "" "NAME;DIR;TEST_FILTER;COST" "DEPS" ${ARGN})
  if(NOT T_TEST_FILTER)
    set(T_TEST_FILTER "*")
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${T_DIR}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${T_NAME} ${srcs})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock frolix_test_support)
  # The test frameworks and the JSON header are the bulk of every test file's compile time. One
  # precompiled header serves every test executable (each of its own would cost some 135 MB).
  get_property(pch_owner GLOBAL PROPERTY FROLIX_TEST_PCH_OWNER)
  if(pch_owner)
    target_precompile_headers(${T_NAME} REUSE_FROM ${pch_owner})
  else()
    target_precompile_headers(${T_NAME} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>)
    set_property(GLOBAL PROPERTY FROLIX_TEST_PCH_OWNER ${T_NAME})
  endif()
  if(NOT T_COST)
    set(T_COST 0)
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 TEST_FILTER "${T_TEST_FILTER}"
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;FROLIX_ASSETS=${FROLIX_ASSETS_DIR}" COST ${T_COST})
endfunction()
