# CPack's last step for the port's zip (CPACK_POST_BUILD_SCRIPTS). CPack adds the files in the order
# the file system lists them, which differs between machines, and stores each file's access and
# change times beside its modification time (the zip's UT field), which no install can fix; so
# the zip is written again by Info-ZIP's zip with its entries in name order, every time the fixed
# one (SOURCE_DATE_EPOCH, else 2000-01-01 00:00 UTC) and no extra fields (-X): the same sources
# give the same zip, byte for byte.
find_program(zip zip)
if(NOT zip)
  message(FATAL_ERROR "sorted_zip.cmake: no zip (scripts/provision.sh installs it)")
endif()
set(epoch 946684800)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch $ENV{SOURCE_DATE_EPOCH})
endif()
foreach(archive ${CPACK_PACKAGE_FILES})
  set(unpacked ${archive}.sorting)
  file(REMOVE_RECURSE ${unpacked})
  file(MAKE_DIRECTORY ${unpacked})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${archive} WORKING_DIRECTORY ${unpacked} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "sorted_zip.cmake: could not unpack ${archive}")
  endif()
  file(GLOB_RECURSE entries RELATIVE ${unpacked} LIST_DIRECTORIES true ${unpacked}/*)
  list(SORT entries)
  list(JOIN entries "\n" listing)
  file(WRITE ${unpacked}.list "${listing}\n")
  execute_process(COMMAND find . -mindepth 1 -exec touch -h -d @${epoch} {} +
    WORKING_DIRECTORY ${unpacked} RESULT_VARIABLE touched)
  file(REMOVE ${archive})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${zip} -q -X -@ ${archive}
    INPUT_FILE ${unpacked}.list WORKING_DIRECTORY ${unpacked} RESULT_VARIABLE status)
  if(NOT touched EQUAL 0 OR NOT status EQUAL 0 OR NOT EXISTS ${archive})
    message(FATAL_ERROR "sorted_zip.cmake: could not write ${archive} again")
  endif()
  file(REMOVE_RECURSE ${unpacked} ${unpacked}.list)
endforeach()
