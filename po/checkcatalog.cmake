# Fails when a text of the editor has no translation in CATALOG: extracts a
# fresh template from editor/*.cpp and compares the catalog against it.
file(GLOB sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/editor/*.cpp)
list(SORT sources)
set(template ${WORK_DIR}/check-messages.pot)
execute_process(COMMAND ${XGETTEXT} ${OPTIONS} --output=${template} ${sources}
                WORKING_DIRECTORY ${SOURCE_DIR}
                RESULT_VARIABLE extracted)
if(NOT extracted EQUAL 0)
  message(FATAL_ERROR "xgettext failed")
endif()
execute_process(COMMAND ${MSGCMP} ${CATALOG} ${template} RESULT_VARIABLE compared)
if(NOT compared EQUAL 0)
  message(FATAL_ERROR "${CATALOG} lacks translations of the texts listed above")
endif()
