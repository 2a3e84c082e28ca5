# Packs the Windows zip (run by the windows-zip target with -P): stages the
# Velorin/ folder, then zips it. Every file is copied anew, so the zip holds
# exactly what this build made.
string(REPLACE "|" ";" DLLS "${DLLS}")
file(REMOVE_RECURSE ${STAGE})
set(folder ${STAGE}/Velorin)
file(MAKE_DIRECTORY ${folder}/fonts ${folder}/licenses)
file(COPY ${GAME} ${DLLS} DESTINATION ${folder})
# The shipped program needs no symbols.
if(STRIP)
  execute_process(COMMAND ${STRIP} ${folder}/velorin.exe COMMAND_ERROR_IS_FATAL ANY)
endif()
file(COPY ${SOURCE_DIR}/data DESTINATION ${folder})
file(COPY ${FONT} DESTINATION ${folder}/fonts)
configure_file(${SOURCE_DIR}/dist/windows/README.txt.in ${folder}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${SOURCE_DIR}/LICENSE ${folder}/LICENSE.txt COPYONLY)
configure_file(${FONT_LICENCE} ${folder}/licenses/IPAfont.txt COPYONLY)
file(GLOB libraries LIST_DIRECTORIES true ${DEPS_PREFIX}/share/licenses/*)
foreach(library IN LISTS libraries)
  get_filename_component(name ${library} NAME)
  file(GLOB texts ${library}/*)
  foreach(text IN LISTS texts)
    get_filename_component(base ${text} NAME_WE)
    configure_file(${text} ${folder}/licenses/${name}-${base}.txt COPYONLY)
  endforeach()
endforeach()
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip Velorin
  WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
