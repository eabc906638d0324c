# Fails when a text of a program has no translation in CATALOG: extracts a
# fresh template from its sources (SOURCE_GLOB, globs relative to
# SOURCE_DIR, by default the editor's; SOURCE_NAME names them in the
# messages) and compares the catalog against it; then looks for
# translations that merely copy the original and for texts shown to the
# user that never reach the catalog.
if(NOT DEFINED SOURCE_GLOB)
  set(SOURCE_GLOB editor/*.cpp editor/*/*.cpp)
  set(SOURCE_NAME "the editor")
endif()
set(globs "")
foreach(glob ${SOURCE_GLOB})
  list(APPEND globs ${SOURCE_DIR}/${glob})
endforeach()
file(GLOB sources RELATIVE ${SOURCE_DIR} ${globs})
list(SORT sources)
set(template ${WORK_DIR}/check-messages.pot)
execute_process(COMMAND ${XGETTEXT} ${OPTIONS} --no-wrap --output=${template} ${sources}
                WORKING_DIRECTORY ${SOURCE_DIR}
                RESULT_VARIABLE extracted)
if(NOT extracted EQUAL 0)
  message(FATAL_ERROR "xgettext failed")
endif()
execute_process(COMMAND ${MSGCMP} ${CATALOG} ${template} RESULT_VARIABLE compared)
if(NOT compared EQUAL 0)
  message(FATAL_ERROR "${CATALOG} lacks translations of the texts listed above")
endif()

execute_process(COMMAND ${MSGCAT} --no-wrap ${CATALOG}
                COMMAND ${AWK} -f ${CMAKE_CURRENT_LIST_DIR}/samestrings.awk
                OUTPUT_VARIABLE copies RESULT_VARIABLE copied)
if(NOT copied EQUAL 0 OR NOT copies STREQUAL "")
  message(FATAL_ERROR "${copies}${CATALOG} copies these texts instead of translating them")
endif()

set(literals ${WORK_DIR}/check-literals.pot)
execute_process(COMMAND ${XGETTEXT} --language=C++ --from-code=UTF-8 --extract-all
                        --add-comments=Untranslated: --no-wrap --output=${literals} ${sources}
                WORKING_DIRECTORY ${SOURCE_DIR}
                RESULT_VARIABLE extracted
                # Warnings about literals that are no message are beside the point.
                ERROR_QUIET)
execute_process(COMMAND ${AWK} -f ${CMAKE_CURRENT_LIST_DIR}/unwrapped.awk ${template} ${literals}
                OUTPUT_VARIABLE unwrapped RESULT_VARIABLE scanned)
if(NOT extracted EQUAL 0 OR NOT scanned EQUAL 0 OR NOT unwrapped STREQUAL "")
  message(FATAL_ERROR "${unwrapped}These texts of ${SOURCE_NAME} are shown without passing "
                      "through the catalog: wrap them in _() or say why not in a comment "
                      "starting \"Untranslated:\"")
endif()
