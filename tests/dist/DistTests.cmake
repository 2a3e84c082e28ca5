# Tests of the installed game (included from the top CMakeLists.txt when
# BUILD_TESTING is on). package.build makes the .deb with CPack into
# build/package-test/, package.install installs it into a scratch root there
# with dpkg --root; the tests of velorin_dist_tests then check the install
# tree and its validators, the package's fields and contents, and start the
# installed game in a real window. The same program holds the tests of the
# built game ended by its desktop session, which need XTest too. Their labels
# come from the test table (tests/TestPlan.cmake).
find_package(X11 REQUIRED)
if(NOT X11_Xtst_FOUND)
  message(FATAL_ERROR "the installed game's GUI test needs the XTest library (libxtst-dev)")
endif()

set(VELORIN_PACKAGE_TEST_DIR ${CMAKE_BINARY_DIR}/package-test)
add_test(NAME package.build
  COMMAND ${CMAKE_CPACK_COMMAND} -G DEB -B ${VELORIN_PACKAGE_TEST_DIR} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
add_test(NAME package.install
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/dist/install-into-scratch-root.sh
          ${VELORIN_PACKAGE_TEST_DIR}/velorin_${PROJECT_VERSION}_amd64.deb ${VELORIN_PACKAGE_TEST_DIR}/root)
set_tests_properties(package.build PROPERTIES FIXTURES_SETUP velorin_deb)
set_tests_properties(package.install PROPERTIES FIXTURES_SETUP velorin_deb_installed
  FIXTURES_REQUIRED velorin_deb)

file(GLOB DIST_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/dist/*.cpp)
add_executable(velorin_dist_tests ${DIST_TEST_SOURCES} ${TEST_SUPPORT})
velorin_test_program(velorin_dist_tests)
target_include_directories(velorin_dist_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(velorin_dist_tests PRIVATE velorin_simlib GTest::gtest_main X11::X11 X11::Xtst)
target_compile_definitions(velorin_dist_tests PRIVATE
  VELORIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VELORIN_SIM="$<TARGET_FILE:velorin-sim>"
  VELORIN_GAME="$<TARGET_FILE:velorin>" VELORIN_BUILD_DIR="${CMAKE_BINARY_DIR}"
  VELORIN_PACKAGE_TEST_DIR="${VELORIN_PACKAGE_TEST_DIR}" VELORIN_CMAKE="${CMAKE_COMMAND}"
  VELORIN_VERSION="${PROJECT_VERSION}")
add_dependencies(velorin_dist_tests velorin)
# Labels and turns come from the test table; what the tests need first, here.
gtest_discover_tests(velorin_dist_tests WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
  TEST_FILTER "-*SessionEnd*" PROPERTIES FIXTURES_REQUIRED velorin_deb_installed)
# The built game ended by its desktop session (an X server of the test's own), no package needed.
gtest_discover_tests(velorin_dist_tests WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
  TEST_FILTER "*SessionEnd*" TEST_LIST velorin_dist_tests_more_TESTS PROPERTIES TIMEOUT 600)
