# Included by CTest, before the tests run, from the include file tessalyne_test_suites() writes for
# one GoogleTest executable (which sets the variables used here). Lists its cases and writes
# CTEST_FILE: one test per suite ("Suite.*", run with --gtest_filter=Suite.*), or one per case
# ("Suite.Case") for the suites in SPLIT_SUITES. A process per trivial case costs more to start
# than to run. (list(FIND) rather than IN_LIST: CTest reads this without the project's policies.)

execute_process(
    COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${TEST_WORKING_DIR}"
    TIMEOUT ${TEST_DISCOVERY_TIMEOUT}
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE listing_errors
    RESULT_VARIABLE listing_result)
if(NOT listing_result EQUAL 0)
    message(FATAL_ERROR "cannot list the tests of ${TEST_EXECUTABLE} (${listing_result}):\n${listing}${listing_errors}")
endif()

set(script "")
# Bracket arguments keep names and paths as they are.
function(tessalyne_add_ctest name filter disabled)
    string(APPEND script "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n")
    string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==] ${TEST_PROPERTIES})\n")
    if(disabled)
        string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES DISABLED TRUE)\n")
    endif()
    set(script "${script}" PARENT_SCOPE)
endfunction()

string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(split -1)
foreach(line IN LISTS lines)
    # Type and value parameters follow a "#" comment.
    string(REGEX REPLACE " *#.*$" "" line "${line}")
    if(line MATCHES "^([^ ]+)\\.$")
        set(suite "${CMAKE_MATCH_1}")
        set(disabled FALSE)
        if(suite MATCHES "(^|/)DISABLED_")
            set(disabled TRUE)
        endif()
        list(FIND SPLIT_SUITES "${suite}" split)
        if(split EQUAL -1)
            tessalyne_add_ctest("${suite}.*" "${suite}.*" ${disabled})
        endif()
    elseif(line MATCHES "^  ([^ ]+)$" AND NOT split EQUAL -1)
        set(case "${CMAKE_MATCH_1}")
        set(case_disabled ${disabled})
        if(case MATCHES "^DISABLED_")
            set(case_disabled TRUE)
        endif()
        tessalyne_add_ctest("${suite}.${case}" "${suite}.${case}" ${case_disabled})
    endif()
endforeach()

file(WRITE "${CTEST_FILE}" "${script}")
