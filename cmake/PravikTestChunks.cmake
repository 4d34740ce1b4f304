# Run by ctest before the tests of a program (PRAVIK_TEST_CHUNK): lists the program's test
# cases and writes, for each run of up to CHUNK of them in the program's order, a test
# "<program>[<run>/<runs>]" that has the program run each of its cases in a process of its own
# (--pravik_each, tests/support/test_main.cpp).
function(pravik_write_test_chunks)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "EXECUTABLE;PROGRAM;WORKING_DIR;CHUNK;TIMEOUT;CTEST_FILE"
                        "")
  execute_process(COMMAND "${arg_EXECUTABLE}" --gtest_list_tests
                  WORKING_DIRECTORY "${arg_WORKING_DIR}" TIMEOUT 60
                  OUTPUT_VARIABLE listing RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${arg_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}")
  endif()
  # "Suite." (a typed suite adds "  # TypeParam = ...") and "  Case" lines ("  # GetParam()..").
  string(REPLACE "\n" ";" lines "${listing}")
  set(cases)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z0-9_/]+)\\.( |$)")
      set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  ([A-Za-z0-9_/]+)( |$)")
      list(APPEND cases "${suite}.${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(FILTER cases EXCLUDE REGEX "(^|[./])DISABLED_")
  list(LENGTH cases count)
  set(script "")
  if(count GREATER 0)
    math(EXPR runs "(${count} + ${arg_CHUNK} - 1) / ${arg_CHUNK}")
    foreach(run RANGE 1 ${runs})
      math(EXPR first "(${run} - 1) * ${arg_CHUNK}")
      list(SUBLIST cases ${first} ${arg_CHUNK} part)
      list(JOIN part ":" names)
      set(test "${arg_PROGRAM}[${run}/${runs}]")
      string(APPEND script
        "add_test([==[${test}]==] [==[${arg_EXECUTABLE}]==] [==[--pravik_each=${names}]==])\n"
        "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${arg_WORKING_DIR}]==]"
        " TIMEOUT ${arg_TIMEOUT} COST ${arg_TIMEOUT})\n")
    endforeach()
  endif()
  file(WRITE "${arg_CTEST_FILE}" "${script}")
endfunction()
