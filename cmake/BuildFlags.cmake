# Flags every target of the quiz is built with, on top of CMAKE_CXX_FLAGS (the packager's
# CXXFLAGS and the preset's warnings) and CMAKE_EXE_LINKER_FLAGS (LDFLAGS): the packager's
# CPPFLAGS, which CMake itself does not read; hardening, each flag only where the compiler
# and the target take it; and source paths mapped out of the objects, so that a build does
# not depend on the folder it was made in.

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

add_library(velkorin_build_flags INTERFACE)

separate_arguments(packager_cppflags NATIVE_COMMAND "$ENV{CPPFLAGS}")
target_compile_options(velkorin_build_flags INTERFACE ${packager_cppflags})

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # Given to the linker too: the stack protector needs its runtime there (libssp on
  # MinGW-w64).
  foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "VELKORIN_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      target_compile_options(velkorin_build_flags INTERFACE ${flag})
      target_link_options(velkorin_build_flags INTERFACE ${flag})
    endif()
  endforeach()

  # Checked buffer functions need optimisation; a packager's own level is kept.
  if(NOT "$ENV{CPPFLAGS} ${CMAKE_CXX_FLAGS}" MATCHES "_FORTIFY_SOURCE")
    target_compile_definitions(velkorin_build_flags INTERFACE
      $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  endif()

  check_linker_flag(CXX "LINKER:-z,relro,-z,now" VELKORIN_HAS_RELRO_NOW)
  if(VELKORIN_HAS_RELRO_NOW)
    target_link_options(velkorin_build_flags INTERFACE "LINKER:-z,relro,-z,now")
  endif()

  # A PE file stamps the time of its link unless told not to.
  check_linker_flag(CXX "LINKER:--no-insert-timestamp" VELKORIN_HAS_NO_TIMESTAMP)
  if(VELKORIN_HAS_NO_TIMESTAMP)
    target_link_options(velkorin_build_flags INTERFACE "LINKER:--no-insert-timestamp")
  endif()

  target_compile_options(velkorin_build_flags INTERFACE
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
    -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
endif()

# Position-independent executables, where the toolchain makes them.
check_pie_supported(LANGUAGES CXX)
