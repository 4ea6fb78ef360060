find_package(GTest REQUIRED)
include(GoogleTest)

# A throwaway database server for the tests that need one, started before the first of them and
# stopped after the last whatever their results (scripts/test_server.sh). Each build folder has its
# own, so the builds' test runs never share one.
set(TOBRI_TEST_SERVER_DIR ${CMAKE_BINARY_DIR}/tests/server)
add_test(NAME test_server_start
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/test_server.sh start ${TOBRI_TEST_SERVER_DIR})
add_test(NAME test_server_stop
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/test_server.sh stop ${TOBRI_TEST_SERVER_DIR})
set_tests_properties(test_server_start PROPERTIES FIXTURES_SETUP test_server TIMEOUT 120)
set_tests_properties(test_server_stop PROPERTIES FIXTURES_CLEANUP test_server TIMEOUT 120)

# tobri_add_test(<name> SOURCES <files...> LIBS <targets...> [NEEDS_TEST_SERVER])
# One GoogleTest executable per test folder, its cases registered with CTest one by one.
# NEEDS_TEST_SERVER links the tests' side of the test server (platform/testing/test_server.h) and
# runs the cases with the server up; without the server they fail rather than skip.
function(tobri_add_test name)
  cmake_parse_arguments(ARG "NEEDS_TEST_SERVER" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # The record of checked security stores goes to the build folder, never the user's own cache.
  set(environment "XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/tests/cache")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 120
    ENVIRONMENT "${environment}")
  if(ARG_NEEDS_TEST_SERVER)
    target_link_libraries(${name} PRIVATE tobri_test_server)
    list(APPEND environment
      "TOBRI_TEST_SERVER=${TOBRI_TEST_SERVER_DIR}"
      "PGPASSFILE=${TOBRI_TEST_SERVER_DIR}/pgpass"
      "TOBRI_TEST_SERVER_REQUIRED=1")
    # gtest_discover_tests splits a list in its properties into separate arguments, so the whole
    # environment is set by a script of our own that CTest reads after the discovered tests.
    set(server_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_test_server.cmake)
    file(WRITE ${server_script}
      "if(${name}_TESTS)\n"
      "  set_tests_properties(\${${name}_TESTS} PROPERTIES FIXTURES_REQUIRED test_server\n"
      "    ENVIRONMENT [==[${environment}]==])\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${server_script})
  endif()
endfunction()
