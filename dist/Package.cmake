# `cmake --build build --target package`: velorin_<version>_amd64.deb, the
# install tree above under /usr. Depends names the runtime packages only: the
# SDL2 libraries, OpenGL (libOpenGL, which the game links, and libGL, which SDL
# loads for GLX) with Mesa's drivers (software rendering included), fontconfig
# and the Japanese font the text is drawn with, and the C++ runtime.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velorin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Velorin team")
set(CPACK_PACKAGE_CONTACT "The Velorin team <team@velorin.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D puzzle: draw a rail to the goal in one stroke, then ride it")
set(CPACK_PACKAGE_DESCRIPTION
    "Velorin is a 3D puzzle of thirty stages. In each stage you draw a rail from your piece to the goal in one continuous stroke of the stick or the arrow keys, then ride it past the obstacles.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://velorin.org/)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libsdl2-image-2.0-0, libsdl2-mixer-2.0-0, libsdl2-ttf-2.0-0, libopengl0, libgl1, libgl1-mesa-dri, libfontconfig1, fonts-ipafont-gothic")
set(CPACK_PACKAGE_FILE_NAME velorin_${PROJECT_VERSION}_amd64)
include(CPack)
