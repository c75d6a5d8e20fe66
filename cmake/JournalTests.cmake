# One CTest test per committed journal, for any platform's runner: the journal replays to the
# golden lines and run hash of tests/journals/golden.tsv (cmake/journal_golden.cmake checks).
#
#   watchpost_add_journal_tests(LABELS label... RUNNER target-or-path DATA folder-holding-data/
#                               [EMULATOR word...] [PREFIX name] [FIXTURES fixture...])
#
# A RUNNER that is a target of this build runs behind CMAKE_CROSSCOMPILING_EMULATOR unless
# EMULATOR is given; a path runs behind EMULATOR alone. Tests are named PREFIX.journal.NAME
# (PREFIX defaults to the first label).
function(watchpost_add_journal_tests)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "RUNNER;DATA;PREFIX" "LABELS;EMULATOR;FIXTURES")
  if(NOT arg_LABELS OR NOT arg_RUNNER OR NOT arg_DATA)
    message(FATAL_ERROR "watchpost_add_journal_tests: LABELS, RUNNER and DATA are needed")
  endif()
  list(GET arg_LABELS 0 first_label)
  if(NOT arg_PREFIX)
    set(arg_PREFIX ${first_label})
  endif()
  set(runner ${arg_RUNNER})
  set(emulator ${arg_EMULATOR})
  if(TARGET ${arg_RUNNER})
    set(runner $<TARGET_FILE:${arg_RUNNER}>)
    if(NOT arg_EMULATOR AND CMAKE_CROSSCOMPILING_EMULATOR)
      set(emulator ${CMAKE_CROSSCOMPILING_EMULATOR})
    endif()
  endif()
  list(JOIN emulator "|" emulator)
  file(STRINGS ${CMAKE_SOURCE_DIR}/tests/journals/golden.tsv rows REGEX "^[^#]")
  foreach(row ${rows})
    string(REGEX MATCH "^[^\t]+" name "${row}")
    set(test ${arg_PREFIX}.journal.${name})
    add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} -DMODE=check -DJOURNAL=${name}
      -DRUNNER=${runner} "-DEMULATOR=${emulator}" -DDATA=${arg_DATA} -DSOURCE=${CMAKE_SOURCE_DIR}
      -DWORK=${CMAKE_BINARY_DIR}/journal-tests/${arg_PREFIX} -P ${CMAKE_SOURCE_DIR}/cmake/journal_golden.cmake)
    # Under emulation a replay takes minutes.
    set_tests_properties(${test} PROPERTIES LABELS "${arg_LABELS}" TIMEOUT 1200)
    if(arg_FIXTURES)
      set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED "${arg_FIXTURES}")
    endif()
  endforeach()
  # The golden rows are read when configuring: a change to them configures again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/journals/golden.tsv)
endfunction()
