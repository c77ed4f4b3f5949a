# Flags every target of the quiz is built with, on top of CMAKE_CXX_FLAGS (the packager's
# CXXFLAGS and the preset's warnings) and CMAKE_EXE_LINKER_FLAGS (LDFLAGS): the packager's
# CPPFLAGS, which CMake itself does not read; then, except under CMAKE_BUILD_TYPE=None,
# where the packager's flags are the only ones, the project's own: a position-independent
# executable and hardening, each flag only where the compiler and the target take it and
# the packager's flags say nothing of it, so that theirs win; and source paths mapped out of
# the objects, so that a build does not depend on its folder.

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

# Taken once, like CXXFLAGS, so that a later configure without it keeps it. Each flag goes
# on the compiles once: debhelper has already appended CPPFLAGS to CXXFLAGS, and a flag
# that CXXFLAGS holds is not given again.
set(VELKORIN_CPPFLAGS "$ENV{CPPFLAGS}"
  CACHE STRING "Preprocessor flags for every compile (CPPFLAGS at the first configure)")
separate_arguments(packager_cppflags NATIVE_COMMAND "${VELKORIN_CPPFLAGS}")
separate_arguments(packager_cxxflags NATIVE_COMMAND "${CMAKE_CXX_FLAGS}")
list(REMOVE_ITEM packager_cppflags ${packager_cxxflags})
target_compile_options(velkorin_build_flags INTERFACE ${packager_cppflags})

if(CMAKE_BUILD_TYPE STREQUAL "None")
  return()
endif()

set(packager_flags "${VELKORIN_CPPFLAGS} ${CMAKE_CXX_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}")

# Position independence, unless the packager turned it off (-no-pie, dpkg's no-pie specs).
if(NOT packager_flags MATCHES "no-pie|-fno-(pie|PIE)( |$)")
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

# WebAssembly has none of these: its stack and its code are out of the program's reach.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT EMSCRIPTEN)
  # FLAG, unless the packager's flags match SAID; given to the linker too, where the stack
  # protector needs its runtime (libssp on MinGW-w64).
  foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
    # -fstack-protector-strong: any -f(no-)stack-protector*; and so on.
    string(REGEX REPLACE "^-f(.*protect[a-z]*).*$" "-f(no-)?\\1" said "${flag}")
    string(MAKE_C_IDENTIFIER "VELKORIN_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag} AND NOT packager_flags MATCHES "${said}")
      target_compile_options(velkorin_build_flags INTERFACE ${flag})
      target_link_options(velkorin_build_flags INTERFACE ${flag})
    endif()
  endforeach()

  # Checked buffer functions need optimisation: only in the build types that optimise.
  if(NOT packager_flags MATCHES "_FORTIFY_SOURCE")
    target_compile_definitions(velkorin_build_flags INTERFACE
      $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  endif()

  # Read-only relocations and immediate binding, each unless the packager chose.
  foreach(keyword relro now)
    if(keyword STREQUAL "relro")
      set(said "-z[, ]*(no)?relro")
    else()
      set(said "-z[, ]*(lazy|now)")
    endif()
    check_linker_flag(CXX "LINKER:-z,${keyword}" VELKORIN_HAS_Z_${keyword})
    if(VELKORIN_HAS_Z_${keyword} AND NOT packager_flags MATCHES "${said}")
      target_link_options(velkorin_build_flags INTERFACE "LINKER:-z,${keyword}")
    endif()
  endforeach()

  # A PE file stamps the time of its link unless told not to.
  check_linker_flag(CXX "LINKER:--no-insert-timestamp" VELKORIN_HAS_NO_TIMESTAMP)
  if(VELKORIN_HAS_NO_TIMESTAMP)
    target_link_options(velkorin_build_flags INTERFACE "LINKER:--no-insert-timestamp")
  endif()

endif()

# Visual Studio: no time stamps in the objects and the .exe (/Brepro), so that a build gives
# the same bytes, and Control Flow Guard on indirect calls. The C++ compiles only: the
# resource compiler takes neither.
if(MSVC)
  target_compile_options(velkorin_build_flags INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:/Brepro> $<$<COMPILE_LANGUAGE:CXX>:/guard:cf>)
  target_link_options(velkorin_build_flags INTERFACE /Brepro /GUARD:CF)
endif()

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(velkorin_build_flags INTERFACE
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
    -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
endif()

# Position-independent executables, where the toolchain makes them.
if(CMAKE_POSITION_INDEPENDENT_CODE)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
endif()
