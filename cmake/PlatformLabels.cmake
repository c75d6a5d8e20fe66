# The platform's label (WATCHPOST_PLATFORM) on every test registered so far in this folder, so
# `ctest -L PLATFORM` runs one platform's tests. Called last by each family's tests (the web,
# Windows and handheld families return from CMakeLists.txt early) and at its end.
function(watchpost_label_platform_tests)
  get_property(tests DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY TESTS)
  foreach(test ${tests})
    get_test_property(${test} LABELS labels)
    if(NOT WATCHPOST_PLATFORM IN_LIST labels)
      set_property(TEST ${test} APPEND PROPERTY LABELS ${WATCHPOST_PLATFORM})
    endif()
  endforeach()
endfunction()
