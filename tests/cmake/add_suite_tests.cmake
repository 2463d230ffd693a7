# Run after a test program is linked: registers one CTest test per GoogleTest suite of the
# program, each running the program once with a filter for its suite. A test program loads
# about 170 shared libraries and makes its application object before its first test, which
# costs more than most unit tests; one process per suite pays that once for all its tests.
#
# Inputs: EXECUTABLE, CTEST_FILE (written), PROPERTIES_FILE (CTest properties every suite
# gets, in CTest syntax), BASE_COST (added to the suite's number of tests to give its COST, so
# that slow areas start first).
execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${EXECUTABLE} failed (${result}):\n${listing}")
endif()
file(READ "${PROPERTIES_FILE}" properties)

# Only names matter here: parameter values after '#' may hold list separators.
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
  elseif(suite AND line MATCHES "^  ([A-Za-z0-9_/]+)")
    # GoogleTest skips a test whose suite or own name starts with DISABLED_.
    if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_" AND NOT suite MATCHES "(^|/)DISABLED_")
      string(MAKE_C_IDENTIFIER "${suite}" key)
      if(NOT DEFINED count_${key})
        list(APPEND suites "${suite}")
        set(count_${key} 0)
      endif()
      math(EXPR count_${key} "${count_${key}} + 1")
    endif()
  endif()
endforeach()

# Named <program>/<suite>: two programs may have a suite of the same name.
get_filename_component(program "${EXECUTABLE}" NAME)
set(script "")
foreach(suite IN LISTS suites)
  string(MAKE_C_IDENTIFIER "${suite}" key)
  math(EXPR cost "${count_${key}} + ${BASE_COST}")
  set(name "${program}/${suite}")
  string(APPEND script
    "add_test([==[${name}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES COST ${cost} ${properties})\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
