# The page installable and playable offline: its web app manifest with the
# icons the art generator makes, and the service worker, written once the
# program and the data files are in place (see MakeServiceWorker.cmake).
configure_file(${CMAKE_SOURCE_DIR}/platform/web/velorin.webmanifest ${CMAKE_BINARY_DIR}/velorin.webmanifest COPYONLY)
foreach(size 192 512)
  configure_file(${CMAKE_SOURCE_DIR}/platform/web/icons/velorin-${size}.png
    ${CMAKE_BINARY_DIR}/icons/velorin-${size}.png COPYONLY)
endforeach()
add_custom_target(velorin_service_worker ALL
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${CMAKE_BINARY_DIR}
    -DTEMPLATE=${CMAKE_SOURCE_DIR}/platform/web/velorin-sw.js.in
    -P ${CMAKE_SOURCE_DIR}/platform/web/MakeServiceWorker.cmake
  COMMENT "The page's service worker")
add_dependencies(velorin_service_worker velorin velorin_page_data velorin_editor_patterns)
