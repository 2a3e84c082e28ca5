# What `cmake --install` puts under the prefix (DESTDIR honoured): the game,
# its data beside it as ../share/velorin/data (where the game looks for it),
# the desktop entry, the hicolor icons, the AppStream metainfo, the man page
# and the license. Only the game: no simulator, tests or benchmarks.
set(VELORIN_APP_ID org.velorin.Velorin)
# Installing and packaging need the game built, not every tool and test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

configure_file(${CMAKE_SOURCE_DIR}/dist/${VELORIN_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/${VELORIN_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/velorin.6.in ${CMAKE_BINARY_DIR}/dist/velorin.6 @ONLY)

# bin/ and share/ stay siblings whatever the prefix: the game finds its data
# through that relation.
install(TARGETS velorin RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION share/velorin/data)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${VELORIN_APP_ID}.desktop DESTINATION share/applications)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/dist/icons/ DESTINATION share/icons)
install(FILES ${CMAKE_BINARY_DIR}/dist/${VELORIN_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/dist/velorin.6 DESTINATION share/man/man6)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION share/doc/velorin RENAME copyright)
