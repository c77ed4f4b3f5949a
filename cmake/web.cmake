# The quiz as a web page (the "web" preset, Emscripten): the dialogue's library alone, with
# no I/O, in a WebAssembly module that the page drives event by event, and a folder of
# static files, site/, that works from any web server and from disk.

find_program(VELKORIN_NODE NAMES node nodejs REQUIRED)
# Debian's Emscripten runs its JavaScript tools with the node modules Debian installs.
if(EXISTS /usr/share/nodejs)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()

add_executable(velkorin src/web_main.cpp)
# One module, not a position-independent one to be linked at run time; the WebAssembly
# alone, with no JavaScript around it: the page gives it the two imports it asks for (the
# clock that seeds the questions, and an exit that never comes). Its memory is fixed, 1 MiB,
# and the module's own allocator serves it (web_main.cpp), which never reuses what is
# freed: every text of the page has room for its longest once the first quiz has started.
set_target_properties(velkorin velkorin_dialogue PROPERTIES POSITION_INDEPENDENT_CODE OFF)
set_target_properties(velkorin PROPERTIES SUFFIX .wasm)
target_link_libraries(velkorin PRIVATE velkorin_dialogue)
# As small as it goes: the module is on the first question's path. Nothing in the dialogue
# throws or asks a type at run time, so exceptions and RTTI are left out, and with them
# libc++'s type search; memory exhausted, the allocator's new ends in a trap. No JavaScript
# library sets errno, so no errno location is exported for one.
set(web_size_flags -Oz -flto -fno-exceptions -fno-rtti)
target_compile_options(velkorin PRIVATE ${web_size_flags})
target_compile_options(velkorin_dialogue PRIVATE ${web_size_flags})
target_link_options(velkorin PRIVATE
  --no-entry -sFILESYSTEM=0 -sINITIAL_MEMORY=1MB -sALLOW_MEMORY_GROWTH=0 -sTOTAL_STACK=64KB
  -sMALLOC=none -sSUPPORT_ERRNO=0 ${web_size_flags})

# The site: every file but the page and its worker named by a hash of its content, so that
# the files of two versions can never be taken for each other; the worker lists them all.
set(site ${PROJECT_BINARY_DIR}/site)
set(site_sources index.html page.js study.js style.css sw.js manifest.webmanifest icon.svg)
list(TRANSFORM site_sources PREPEND ${PROJECT_SOURCE_DIR}/web/)
# The icons for a phone's home screen, drawn from the SVG by librsvg and made small by
# pngquant, both from Debian; the same bytes on every build.
find_program(VELKORIN_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(VELKORIN_PNGQUANT pngquant REQUIRED)
set(icons)
foreach(size 192 512)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/icon-${size}.png
    COMMAND ${VELKORIN_RSVG_CONVERT} -w ${size} -h ${size} ${PROJECT_SOURCE_DIR}/web/icon.svg
            -o ${PROJECT_BINARY_DIR}/icon-${size}-full.png
    COMMAND ${VELKORIN_PNGQUANT} --force --strip --speed 1 --quality 60-90
            --output ${PROJECT_BINARY_DIR}/icon-${size}.png ${PROJECT_BINARY_DIR}/icon-${size}-full.png
    DEPENDS web/icon.svg
    VERBATIM)
  list(APPEND icons ${PROJECT_BINARY_DIR}/icon-${size}.png)
endforeach()
# The site's script and style are made small by terser and csso, from npm (package.json).
foreach(module terser csso)
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/node_modules/${module}/package.json)
    message(FATAL_ERROR "The web page is made with ${module} from npm: run `npm ci` in ${PROJECT_SOURCE_DIR}")
  endif()
endforeach()
# The page's fixed texts, from the dialogue's library, written by a program of its own run
# under node, for the page's script to start with.
add_executable(velkorin_texts src/page_texts_web.cpp)
target_link_libraries(velkorin_texts PRIVATE velkorin_dialogue)
target_link_options(velkorin_texts PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sSINGLE_FILE=1)
set_target_properties(velkorin_texts PROPERTIES POSITION_INDEPENDENT_CODE OFF)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/texts.js
  COMMAND ${VELKORIN_NODE} $<TARGET_FILE:velkorin_texts> ${PROJECT_BINARY_DIR}/texts.js
  DEPENDS velkorin_texts
  VERBATIM)
add_custom_command(OUTPUT ${site}/index.html
  COMMAND ${VELKORIN_NODE} ${PROJECT_SOURCE_DIR}/web/build_site.mjs ${PROJECT_SOURCE_DIR}/web
          $<TARGET_FILE:velkorin> ${PROJECT_BINARY_DIR} ${site}
  DEPENDS velkorin ${PROJECT_BINARY_DIR}/texts.js ${site_sources} ${icons} web/build_site.mjs
          package-lock.json
  COMMENT "The web page: ${site}"
  VERBATIM)
add_custom_target(site ALL DEPENDS ${site}/index.html)
set(VELKORIN_SITE ${site})
