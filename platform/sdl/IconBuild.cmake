# Compiles platform/sdl/icon.png into velorin_sdl (see EmbedIcon.cmake). The
# glob notices the picture appearing or disappearing at the next build.
file(GLOB VELORIN_ICON CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/sdl/icon.png)
set(VELORIN_ICON_CPP ${CMAKE_BINARY_DIR}/generated/IconData.cpp)
add_custom_command(
  OUTPUT ${VELORIN_ICON_CPP}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${VELORIN_ICON} -DOUTPUT=${VELORIN_ICON_CPP}
          -P ${CMAKE_SOURCE_DIR}/platform/sdl/EmbedIcon.cmake
  DEPENDS ${VELORIN_ICON} ${CMAKE_SOURCE_DIR}/platform/sdl/EmbedIcon.cmake
  COMMENT "Embedding the window icon")
target_sources(velorin_sdl PRIVATE ${VELORIN_ICON_CPP})
