# The quiz as a web page (the "web" preset, Emscripten): the same library, a web entry point,
# and a folder of static files, site/, that works from any web server and from disk.

find_program(VELKORIN_NODE NAMES node nodejs REQUIRED)
# Debian's Emscripten runs its JavaScript tools with the node modules Debian installs.
if(EXISTS /usr/share/nodejs)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()

add_executable(velkorin src/web_main.cpp)
# One module, not a position-independent one to be linked at run time.
set_target_properties(velkorin velkorin_core PROPERTIES POSITION_INDEPENDENT_CODE OFF)
target_link_libraries(velkorin PRIVATE velkorin_core)
# A read waits for the page through Asyncify. The module is made by createVelkorin(), takes
# its WebAssembly from the page (wasmBinary), needs no file system and evaluates no strings,
# as the page's Content-Security-Policy forbids.
target_link_options(velkorin PRIVATE
  -sASYNCIFY -sMODULARIZE -sEXPORT_NAME=createVelkorin -sENVIRONMENT=web
  -sFILESYSTEM=0 -sDYNAMIC_EXECUTION=0)

set(site ${PROJECT_BINARY_DIR}/site)
set(site_files index.html page.js style.css sw.js manifest.webmanifest icon.svg)
list(TRANSFORM site_files PREPEND ${PROJECT_SOURCE_DIR}/web/ OUTPUT_VARIABLE site_sources)
add_custom_command(OUTPUT ${site}/velkorin.js ${site}/velkorin-wasm.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${site_sources} $<TARGET_FILE:velkorin> ${site}
  COMMAND ${VELKORIN_NODE} ${PROJECT_SOURCE_DIR}/web/embed_wasm.mjs
          $<TARGET_FILE_DIR:velkorin>/velkorin.wasm ${site}/velkorin-wasm.js
  DEPENDS velkorin ${site_sources} web/embed_wasm.mjs
  COMMENT "The web page: ${site}"
  VERBATIM)
# The icons for a phone's home screen, drawn from the SVG by librsvg and made small by
# pngquant, both from Debian; the same bytes on every build.
find_program(VELKORIN_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(VELKORIN_PNGQUANT pngquant REQUIRED)
set(icons)
foreach(size 192 512)
  add_custom_command(OUTPUT ${site}/icon-${size}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
    COMMAND ${VELKORIN_RSVG_CONVERT} -w ${size} -h ${size} ${PROJECT_SOURCE_DIR}/web/icon.svg
            -o ${PROJECT_BINARY_DIR}/icon-${size}-full.png
    COMMAND ${VELKORIN_PNGQUANT} --force --strip --speed 1 --quality 60-90
            --output ${site}/icon-${size}.png ${PROJECT_BINARY_DIR}/icon-${size}-full.png
    DEPENDS web/icon.svg
    VERBATIM)
  list(APPEND icons ${site}/icon-${size}.png)
endforeach()
add_custom_target(site ALL DEPENDS ${site}/velkorin.js ${site}/velkorin-wasm.js ${icons})
set(VELKORIN_SITE_FILES ${site_files} velkorin.js velkorin-wasm.js icon-192.png icon-512.png)
list(TRANSFORM VELKORIN_SITE_FILES PREPEND ${site}/)
