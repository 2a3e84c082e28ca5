# The stage editor in the page's build (included by platform/web/WebBuild.cmake):
# its page and script copied beside the game's page, and its list of the
# obstacle patterns written from the game's own names (editor_patterns.js).

# The editor, a page of its own that runs this game in a frame; copied again
# whenever it changes (a change re-runs the configuration).
foreach(name editor.html editor.js)
  configure_file(${CMAKE_SOURCE_DIR}/editor/${name} ${CMAKE_BINARY_DIR}/${name} COPYONLY)
endforeach()

# The pattern names: a small program of the game's name list, built here as
# one file (the wasm inside the script) and run by node as the page is built.
find_program(VELORIN_NODE NAMES node nodejs REQUIRED)
add_executable(velorin-editor-patterns ${CMAKE_SOURCE_DIR}/editor/patterns/main.cpp)
target_link_libraries(velorin-editor-patterns PRIVATE velorin_game)
target_link_options(velorin-editor-patterns PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/editor_patterns.js
  COMMAND ${VELORIN_NODE} $<TARGET_FILE:velorin-editor-patterns> ${CMAKE_BINARY_DIR}/editor_patterns.js
  DEPENDS velorin-editor-patterns
  COMMENT "The stage editor's pattern names")
add_custom_target(velorin_editor_patterns ALL DEPENDS ${CMAKE_BINARY_DIR}/editor_patterns.js)
