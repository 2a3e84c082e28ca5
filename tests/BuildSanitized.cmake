# The sanitizer lane's build: the logic tests and the programs they start,
# with ASan + UBSan, in BINARY_DIR, configured on first use. Run as a test (cmake -P) so
# that `make test` and `ctest -L sanitize` build what the lane runs.
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
# -O1 with line tables only: half the compile time of -O2 -g, and the
# sanitizers' reports still name file and line.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -DCMAKE_BUILD_TYPE=RelWithDebInfo
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DVELORIN_SANITIZE=ON OUTPUT_QUIET RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring the sanitized build in ${BINARY_DIR} failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} -j ${cores} --target velorin_tests velorin-sim
  RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the sanitized programs in ${BINARY_DIR} failed")
endif()
