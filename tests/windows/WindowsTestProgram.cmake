# The Windows build's logic tests, which the Linux build's Windows lane runs
# through Wine (tests/windows/WindowsTests.cmake): the files tests/TestPlan.cmake
# gives Windows. GoogleTest from the sources Debian's googletest package ships.
option(BUILD_TESTING "Build the logic tests" ON)
if(BUILD_TESTING)
  include(${CMAKE_SOURCE_DIR}/tests/TestPlan.cmake)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  velorin_test_files(TEST_SOURCES ${CMAKE_SOURCE_DIR} windows)
  add_executable(velorin_tests ${TEST_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/TestWorld.cpp)
  target_include_directories(velorin_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(velorin_tests PRIVATE velorin_simlib velorin_gl velorin_web_logic gtest_main gmock)
  # The game code they test is the game's, built as shipped.
  velorin_test_program(velorin_tests)
  # Wine shows the Linux root as drive Z:.
  target_compile_definitions(velorin_tests PRIVATE VELORIN_SOURCE_DIR="Z:${CMAKE_SOURCE_DIR}"
    VELORIN_SIM="" VELORIN_GAME="")
endif()
