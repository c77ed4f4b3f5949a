# Flags every compile and link of the quiz is given: the project's own first, then the
# packager's, CXXFLAGS and LDFLAGS (CMAKE_CXX_FLAGS and CMAKE_EXE_LINKER_FLAGS, with the
# preset's warnings) and CPPFLAGS. GCC and Clang take the last of two flags that disagree,
# so a packager's choice wins without the project reading it. The project's own are a
# position-independent executable where the compiler makes none by itself, hardening where
# the compiler and the target take it, and source paths mapped out of the objects, so that
# a build does not depend on its folder; under CMAKE_BUILD_TYPE=None, as packagers' tools
# configure, there are none: the packager's flags alone.

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

add_library(velkorin_build_flags INTERFACE)

# Visual Studio: the C and C++ runtimes linked into the program (/MT; /MTd in Debug), so
# that the .exe runs on its own, without the Visual C++ Redistributable, as the MinGW-w64
# one does; every target alike, GoogleTest's too (tests/CMakeLists.txt). A packager's choice
# wins.
if(NOT DEFINED CMAKE_MSVC_RUNTIME_LIBRARY)
  set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
endif()

# CPPFLAGS, which CMake itself does not read: taken once, like CXXFLAGS, so that a later
# configure without them keeps them; not given again where CXXFLAGS hold them already, as
# debhelper appends them there.
set(VELKORIN_CPPFLAGS "$ENV{CPPFLAGS}"
  CACHE STRING "Preprocessor flags for every compile (CPPFLAGS at the first configure)")
string(STRIP "${VELKORIN_CPPFLAGS}" packager_cppflags)
string(FIND " ${CMAKE_CXX_FLAGS} " " ${packager_cppflags} " held)
if(NOT held EQUAL -1)
  set(packager_cppflags "")
endif()

set(own_compile_flags "")
set(own_link_flags "")
if(NOT CMAKE_BUILD_TYPE STREQUAL "None" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # WebAssembly has none of these: its stack and its code are out of the program's reach.
  if(NOT EMSCRIPTEN)
    # Where the compiler makes position-independent code by itself (Debian's GCC and
    # Clang), no -fPIE: dpkg's no-pie specs turn it off only where none is given.
    if(CMAKE_CXX_COMPILE_OPTIONS_PIE)
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dM -E -x c++ /dev/null
        OUTPUT_VARIABLE predefined ERROR_QUIET)
      string(FIND "${predefined}" "#define __PIE__ " pie_by_itself)
      if(pie_by_itself EQUAL -1)
        include(CheckPIESupported)
        check_pie_supported(LANGUAGES CXX)
        if(CMAKE_CXX_LINK_PIE_SUPPORTED)
          list(APPEND own_compile_flags ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
          list(APPEND own_link_flags ${CMAKE_CXX_LINK_OPTIONS_PIE})
        endif()
      endif()
    endif()

    # On the link lines too, which carry the compile flags: the stack protector needs its
    # runtime there (libssp on MinGW-w64).
    foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
      string(MAKE_C_IDENTIFIER "VELKORIN_HAS${flag}" has_flag)
      check_cxx_compiler_flag(${flag} ${has_flag})
      if(${has_flag})
        list(APPEND own_compile_flags ${flag})
      endif()
    endforeach()

    # Checked buffer functions need optimisation: only in the build types that optimise. A
    # definition goes before every flag on a compile line.
    target_compile_definitions(velkorin_build_flags INTERFACE
      $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)

    # Read-only relocations, immediate binding; a PE file without the time of its link.
    foreach(option -z,relro -z,now --no-insert-timestamp)
      string(MAKE_C_IDENTIFIER "VELKORIN_HAS${option}" has_option)
      check_linker_flag(CXX "LINKER:${option}" ${has_option})
      if(${has_option})
        list(APPEND own_link_flags "-Wl,${option}")
      endif()
    endforeach()
  endif()

  list(APPEND own_compile_flags
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
endif()

list(JOIN own_compile_flags " " own_compile_flags)
list(JOIN own_link_flags " " own_link_flags)
string(STRIP "${own_compile_flags} ${CMAKE_CXX_FLAGS} ${packager_cppflags}" CMAKE_CXX_FLAGS)
string(STRIP "${own_link_flags} ${CMAKE_EXE_LINKER_FLAGS}" CMAKE_EXE_LINKER_FLAGS)

# Visual Studio: no time stamps in the objects and the .exe (/Brepro), so that a build gives
# the same bytes, and Control Flow Guard on indirect calls. The C++ compiles only: the
# resource compiler takes neither.
if(MSVC AND NOT CMAKE_BUILD_TYPE STREQUAL "None")
  target_compile_options(velkorin_build_flags INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:/Brepro> $<$<COMPILE_LANGUAGE:CXX>:/guard:cf>)
  target_link_options(velkorin_build_flags INTERFACE /Brepro /GUARD:CF)
endif()
