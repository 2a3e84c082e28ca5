# Writes velorin-sw.js into the page's folder (PAGE_DIR) from its template
# (TEMPLATE): the list of the files it keeps (every file of the page but the
# music and the worker itself) and the build's name, a hash of their contents,
# so that any change to any of them makes a new worker. Run by cmake -P.
file(GLOB_RECURSE names RELATIVE ${PAGE_DIR} ${PAGE_DIR}/data/*)
list(FILTER names EXCLUDE REGEX "^data/Sound/")
file(GLOB icons RELATIVE ${PAGE_DIR} ${PAGE_DIR}/icons/*.png)
list(APPEND names velorin.html velorin.js velorin.wasm velorin.webmanifest
  stage_link.js editor.html editor.js editor_patterns.js ${icons})
list(SORT names)
set(hashes "")
set(lines "")
foreach(name ${names})
  file(SHA256 ${PAGE_DIR}/${name} hash)
  string(APPEND hashes "${hash} ${name}\n")
  string(APPEND lines "  '${name}',\n")
endforeach()
string(SHA256 digest "${hashes}")
string(SUBSTRING ${digest} 0 16 VELORIN_BUILD)
string(REGEX REPLACE ",\n$" "" VELORIN_FILES "${lines}")
configure_file(${TEMPLATE} ${PAGE_DIR}/velorin-sw.js @ONLY)
