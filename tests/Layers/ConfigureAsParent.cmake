# Configures the small parent project in a fresh folder: Tessalyne must work as a subproject.
# cmake -DTESSALYNE_SOURCE_DIR=... -DWORK_DIR=... -P ConfigureAsParent.cmake
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/Parent -B ${WORK_DIR} -G Ninja
            -DTESSALYNE_SOURCE_DIR=${TESSALYNE_SOURCE_DIR}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring a project that adds Tessalyne as a subproject failed")
endif()
