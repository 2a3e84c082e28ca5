# Read by ctest after the discovered tests (TEST_INCLUDE_FILES): the installed
# game's test in a real window belongs to both the gui and the package runs.
# (A list of labels does not survive gtest_discover_tests' PROPERTIES.)
foreach(test IN LISTS velorin_dist_tests_TESTS)
  if(test MATCHES "^InstalledGame\\.")
    set_tests_properties(${test} PROPERTIES LABELS "gui;package")
  endif()
endforeach()
