# The game in a browser page (make web): WebAssembly from emscripten, one
# configuration, no emscripten ports (they download at build time). Included
# from CMakeLists.txt once the libraries are defined. Builds velorin.js and
# velorin.wasm beside velorin.html, with the data/ folder as plain files (the
# loading screen fetches each as it needs it), the web app manifest, its icons
# and the service worker: a folder of static files any web server can serve.

# Its libraries and folders come from the build graph (cmake/BuildGraph.cmake),
# which says what the page takes and leaves out; the optimisation level is set
# in CMakeLists.txt, before the libraries.
velorin_page_sources(WEB_SOURCES ${CMAKE_SOURCE_DIR})
add_executable(velorin ${WEB_SOURCES})
list(TRANSFORM VELORIN_PAGE_LIBRARIES PREPEND velorin_ OUTPUT_VARIABLE page_libraries)
target_link_libraries(velorin PRIVATE ${page_libraries})
set_target_properties(velorin PROPERTIES SUFFIX ".js")
set(WEB_LIBRARY ${CMAKE_SOURCE_DIR}/platform/web/velorin_library.js)
# The touch controls' browser side; SHELL: keeps CMake from folding its
# --js-library into the one before.
set(WEB_TOUCH_LIBRARY ${CMAKE_SOURCE_DIR}/platform/web/velorin_touch.js)
target_link_options(velorin PRIVATE
  ${VELORIN_WEB_OPT}
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_IMPORTS=['velorin_wait','velorin_decode_image']"
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
  -sENVIRONMENT=web
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_velorin_page_closing','_velorin_read_pack']"
  "-sEXPORTED_RUNTIME_METHODS=['stringToUTF8','lengthBytesUTF8','UTF8ToString']"
  --js-library ${WEB_LIBRARY}
  "SHELL:--js-library ${WEB_TOUCH_LIBRARY}")
set_property(TARGET velorin APPEND PROPERTY LINK_DEPENDS ${WEB_LIBRARY} ${WEB_TOUCH_LIBRARY})
# The page itself, copied again whenever it changes (a change re-runs the
# configuration), without linking the program again.
configure_file(${CMAKE_SOURCE_DIR}/platform/web/velorin.html ${CMAKE_BINARY_DIR}/velorin.html COPYONLY)
# The stage packs' link encoding, which the page loads beside the game.
configure_file(${CMAKE_SOURCE_DIR}/platform/web/stage_link.js ${CMAKE_BINARY_DIR}/stage_link.js COPYONLY)
# The stage editor, a page of its own that runs this game in a frame.
include(${CMAKE_SOURCE_DIR}/editor/EditorPage.cmake)

# The data files beside the page, as they are, copied again on every build.
add_custom_target(velorin_page_data ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${CMAKE_BINARY_DIR}/data)
include(${CMAKE_SOURCE_DIR}/platform/web/OfflinePage.cmake)
