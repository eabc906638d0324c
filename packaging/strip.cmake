# Run by CPack on the staged files before packing: strips every ELF file the
# way Debian's dh_strip does, dropping the symbols and the .comment and .note
# sections that a package does not need.
find_program(STRIP_EXECUTABLE strip REQUIRED)
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND ${STRIP_EXECUTABLE} --remove-section=.comment
                            --remove-section=.note --strip-unneeded "${file}"
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "Could not strip ${file}")
    endif()
  endif()
endforeach()
