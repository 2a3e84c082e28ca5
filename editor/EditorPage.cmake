# The stage editor in the page's build (included by platform/web/WebBuild.cmake):
# its page and script copied beside the game's page.

# The editor, a page of its own that runs this game in a frame; copied again
# whenever it changes (a change re-runs the configuration).
foreach(name editor.html editor.js)
  configure_file(${CMAKE_SOURCE_DIR}/editor/${name} ${CMAKE_BINARY_DIR}/${name} COPYONLY)
endforeach()
