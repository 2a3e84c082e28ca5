# The zip the players download (target windows-zip), made in the build folder:
# Velorin-<version>-windows-x64.zip holding one folder, Velorin/, with
# velorin.exe, the SDL DLLs, data/, the font the game draws its text with,
# README.txt and the licences. Included from CMakeLists.txt in the Windows build.
set(VELORIN_ZIP ${CMAKE_BINARY_DIR}/Velorin-${PROJECT_VERSION}-windows-x64.zip)
set(VELORIN_FONT /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf)
set(VELORIN_FONT_LICENCE /usr/share/doc/fonts-ipafont-gothic/copyright)
foreach(file IN ITEMS ${VELORIN_FONT} ${VELORIN_FONT_LICENCE})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: the Windows zip ships IPAGothic (fonts-ipafont-gothic)")
  endif()
endforeach()

# The DLLs and licences of the SDL libraries, from the prefix build-deps made.
set(VELORIN_DLLS)
foreach(name IN ITEMS SDL2 SDL2_image SDL2_mixer SDL2_ttf)
  find_file(VELORIN_${name}_DLL ${name}.dll PATH_SUFFIXES bin REQUIRED NO_CACHE)
  list(APPEND VELORIN_DLLS ${VELORIN_${name}_DLL})
endforeach()
# The programs of the build folder find them beside themselves, as the zip's do.
file(COPY ${VELORIN_DLLS} DESTINATION ${CMAKE_BINARY_DIR})
list(GET VELORIN_DLLS 0 first_dll)
get_filename_component(VELORIN_DEPS_PREFIX ${first_dll} DIRECTORY)
get_filename_component(VELORIN_DEPS_PREFIX ${VELORIN_DEPS_PREFIX} DIRECTORY)

# A list travels to the script with '|' between its items.
string(REPLACE ";" "|" VELORIN_DLL_LIST "${VELORIN_DLLS}")
add_custom_command(OUTPUT ${VELORIN_ZIP}
  COMMAND ${CMAKE_COMMAND} -DZIP=${VELORIN_ZIP} -DSTAGE=${CMAKE_BINARY_DIR}/zip-stage
          -DGAME=$<TARGET_FILE:velorin> "-DDLLS=${VELORIN_DLL_LIST}" -DDEPS_PREFIX=${VELORIN_DEPS_PREFIX}
          -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DFONT=${VELORIN_FONT} -DFONT_LICENCE=${VELORIN_FONT_LICENCE}
          -DVERSION=${PROJECT_VERSION} -DSTRIP=${CMAKE_STRIP}
          -P ${CMAKE_SOURCE_DIR}/dist/windows/PackZip.cmake
  DEPENDS velorin ${CMAKE_SOURCE_DIR}/dist/windows/PackZip.cmake ${CMAKE_SOURCE_DIR}/dist/windows/README.txt.in
  COMMENT "Packing ${VELORIN_ZIP}" VERBATIM)
add_custom_target(windows-zip DEPENDS ${VELORIN_ZIP})
