# CTest runs a test program once per group of tests of one GoogleTest suite instead of once per test: a test
# program under the sanitizers takes longer to start than most of its tests take to run. A failing group shows
# GoogleTest's output, which names each test that failed; `<program> --gtest_filter=Suite.Test` runs one alone.
#
# hv_add_test_groups(target [GROUP_SIZE n] [ONE_PER_PROCESS regex] [PROPERTIES name value ...]) adds the groups of
# the target's tests when ctest starts, from the program's own list, so a new test needs no new configure run. The
# tests of suites that match ONE_PER_PROCESS (long ones, which would keep one job busy long after the others) get a
# process each, so that ctest's jobs share them out.
# A group size of 1 gives every test a process of its own, named Suite.Test.
set(HV_TEST_GROUP_SIZE 16 CACHE STRING "Most tests that one test process runs")

function(hv_add_test_groups target)
    cmake_parse_arguments(ARG "" "GROUP_SIZE;ONE_PER_PROCESS" "PROPERTIES" ${ARGN})
    if(NOT ARG_GROUP_SIZE)
        set(ARG_GROUP_SIZE ${HV_TEST_GROUP_SIZE})
    endif()
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake)
    # The properties go through as one bracket argument, so values with spaces or colons arrive whole.
    set(properties "")
    foreach(item IN LISTS ARG_PROPERTIES)
        string(APPEND properties " [==[${item}]==]")
    endforeach()
    file(GENERATE OUTPUT ${script} CONTENT "set(hv_program [==[$<TARGET_FILE:${target}>]==])
set(hv_listing [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_groups_list.cmake]==])
set(hv_group_size ${ARG_GROUP_SIZE})
set(hv_one_per_process [==[${ARG_ONE_PER_PROCESS}]==])
set(hv_script \"\${CMAKE_CURRENT_LIST_FILE}\")
set(hv_properties${properties})
include([==[${PROJECT_SOURCE_DIR}/cmake/TestGroupsAdd.cmake]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
