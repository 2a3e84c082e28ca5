# The tests, said once: which program each test file goes into, how the logic
# tests run, and every test's labels and the shared display or browser it
# takes in turn.
#
# A test file is tests/**/*_test.cpp. It goes into
#   velorin_gui_tests   under one of VELORIN_GUI_TEST_FOLDERS (a real window);
#   velorin_dist_tests  under tests/dist/ (the installed game; with its helpers);
#   velorin_tests       anywhere else but a windows/ folder (the logic tests).
# The Windows build's velorin_tests, run under Wine, takes the logic tests but
# VELORIN_TESTS_OFF_WINDOWS, and the files of the windows/ folders below tests/
# (tests/windows/ itself is the Linux side of that lane).
set(VELORIN_GUI_TEST_FOLDERS platform/sdl platform/gl)
# They start a POSIX process of their own (a child simulator, a forked game),
# open a window, or read the source tree as Linux sees it.
set(VELORIN_TESTS_OFF_WINDOWS
  platform/replay/ tools/ include_floors_test.cpp
  afterplay/after_play_end_to_end_test.cpp play/play_end_to_end_test.cpp core/progress_file_test.cpp
  app/game_folders_test.cpp app/game_options_test.cpp app/game_records_test.cpp app/game_start_test.cpp
  app/records_file_test.cpp app/save_on_quit_test.cpp app/settings_file_test.cpp
  platform/broken_files_test.cpp platform/fuzz_findings_test.cpp)
# Of those, what Windows runs after all: the simulator's private folder.
set(VELORIN_TESTS_ON_WINDOWS_TOO tools/private_folder_test.cpp)

# The logic tests run as a few CTest tests, not one a test: each shard runs
# the program once, on its share of the tests (GoogleTest's sharding), but for
# the suites that run apart, each in a test of its own: the whole-game
# autoplay runs, and the suites that open the game's window (they take the
# display in turn). `build/velorin_tests --gtest_filter=...` runs any one test.
set(VELORIN_LOGIC_SHARDS 4)
#   test                     its suites (a GoogleTest filter)
set(VELORIN_LOGIC_APART
  autoplay.whole-game        "Autoplay.*"
  logic.window               "*GameStart*:*GameRecordRefusal*")

# Labels and turns, by the program (or lane) that runs a test and the test's
# name: the first row that matches gives them. Labels are separated by commas;
# a turn is a resource only one test holds at a time (display: the shared X
# display; chromium: the browser). "-" is none.
#   program               test name (regex)                      labels         turn
set(VELORIN_TEST_TABLE
  velorin_gui_tests       "."                                    gui            display
  velorin_dist_tests      "^InstalledGame\\."                    gui,package    display
  velorin_dist_tests      "SessionEnd"                           gui            display
  velorin_dist_tests      "."                                    package        -
  velorin_windows_tests   "."                                    windows        display
  lane                    "^web\\."                              web            chromium
  lane                    "^sanitize\\."                         sanitize       -
  lane                    "^windows\\."                          windows        -
  lane                    "^package\\."                          package        -
  lane                    "^autoplay\\."                         autoplay       -
  lane                    "^logic\\.window$"                     -              display
  lane                    "^logic\\."                            -              -
  lane                    "^build\\."                            -              -
)

# The labels and turn of TEST run by PROGRAM, into OUT_LABELS and OUT_TURN.
function(velorin_test_row program test out_labels out_turn)
  set(rows ${VELORIN_TEST_TABLE})
  while(rows)
    list(POP_FRONT rows row_program pattern labels turn)
    if(row_program STREQUAL program AND test MATCHES "${pattern}")
      string(REPLACE "," ";" labels "${labels}")
      if(labels STREQUAL "-")
        set(labels "")
      endif()
      if(turn STREQUAL "-")
        set(turn "")
      endif()
      set(${out_labels} "${labels}" PARENT_SCOPE)
      set(${out_turn} "${turn}" PARENT_SCOPE)
      return()
    endif()
  endwhile()
  message(FATAL_ERROR "no row of the test table matches ${program} ${test}")
endfunction()

# Gives each of TESTS, run by PROGRAM, its labels and turn.
function(velorin_label_tests program)
  foreach(test IN LISTS ARGN)
    velorin_test_row(${program} "${test}" labels turn)
    if(labels)
      set_tests_properties("${test}" PROPERTIES LABELS "${labels}")
    endif()
    if(turn)
      set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK ${turn})
    endif()
  endforeach()
endfunction()

# The logic tests of TARGET as CTest tests: the shards and the suites apart.
function(velorin_logic_tests target source_dir)
  set(apart_filters)
  set(rows ${VELORIN_LOGIC_APART})
  while(rows)
    list(POP_FRONT rows name filter)
    add_test(NAME ${name} COMMAND ${target} --gtest_filter=${filter} WORKING_DIRECTORY ${source_dir})
    list(APPEND apart_filters ${filter})
  endwhile()
  list(JOIN apart_filters ":" apart)
  math(EXPR last "${VELORIN_LOGIC_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME logic.${shard} COMMAND ${target} --gtest_filter=-${apart} WORKING_DIRECTORY ${source_dir})
    set_tests_properties(logic.${shard} PROPERTIES
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${VELORIN_LOGIC_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

# The test files of one program, as absolute paths under ROOT: gui, dist,
# logic, or windows (the Windows build's logic tests).
function(velorin_test_files out root program)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${root}/tests ${root}/tests/*_test.cpp)
  set(chosen)
  foreach(file IN LISTS files)
    set(gui FALSE)
    foreach(folder IN LISTS VELORIN_GUI_TEST_FOLDERS)
      if(file MATCHES "^${folder}/")
        set(gui TRUE)
      endif()
    endforeach()
    set(off_windows FALSE)
    foreach(entry IN LISTS VELORIN_TESTS_OFF_WINDOWS)
      string(FIND "${file}" "${entry}" at)
      if(at EQUAL 0)
        set(off_windows TRUE)
      endif()
    endforeach()
    if(file IN_LIST VELORIN_TESTS_ON_WINDOWS_TOO)
      set(off_windows FALSE)
    endif()
    if(file MATCHES "^dist/")
      set(kind dist)
    elseif(gui)
      set(kind gui)
    elseif(file MATCHES "^windows/")
      set(kind wine)
    elseif(file MATCHES "(^|/)windows/")
      set(kind windows_only)
    else()
      set(kind logic)
    endif()
    if(program STREQUAL kind OR (program STREQUAL "windows" AND (kind STREQUAL "windows_only"
        OR (kind STREQUAL "logic" AND NOT off_windows))))
      list(APPEND chosen ${root}/tests/${file})
    endif()
  endforeach()
  set(${out} ${chosen} PARENT_SCOPE)
endfunction()
