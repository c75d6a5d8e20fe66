# CPack's last step for the port's zip (CPACK_POST_BUILD_SCRIPTS): CPack adds the files in the order
# the file system lists them, which differs between machines, so the zip is written again with its
# files in name order and every time the fixed one (SOURCE_DATE_EPOCH, else 2000-01-01 00:00 UTC):
# the same sources give the same zip, byte for byte.
set(epoch 946684800)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch $ENV{SOURCE_DATE_EPOCH})
endif()
execute_process(COMMAND date -u -d @${epoch} "+%Y-%m-%d %H:%M:%S UTC" OUTPUT_VARIABLE mtime
  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "sorted_zip.cmake: no date for ${epoch}")
endif()
foreach(zip ${CPACK_PACKAGE_FILES})
  set(unpacked ${zip}.sorting)
  file(REMOVE_RECURSE ${unpacked})
  file(MAKE_DIRECTORY ${unpacked})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${unpacked} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "sorted_zip.cmake: could not unpack ${zip}")
  endif()
  file(GLOB_RECURSE files RELATIVE ${unpacked} ${unpacked}/*)
  list(SORT files)
  list(JOIN files "\n" listing)
  file(WRITE ${unpacked}.list "${listing}\n")
  file(REMOVE ${zip})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip "--mtime=${mtime}" --files-from=${unpacked}.list
    WORKING_DIRECTORY ${unpacked} RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT EXISTS ${zip})
    message(FATAL_ERROR "sorted_zip.cmake: could not write ${zip} again")
  endif()
  file(REMOVE_RECURSE ${unpacked} ${unpacked}.list)
endforeach()
