# Read by cpack before it makes a package, with the environment of whoever makes it.

cmake_policy(VERSION 3.25)

# Time stamps in the package come from SOURCE_DATE_EPOCH: by default the last commit's time,
# so that two builds of one commit give the same bytes.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "" AND EXISTS "${CPACK_VELKORIN_SOURCE_DIR}/.git")
  find_program(VELKORIN_GIT git)
  if(VELKORIN_GIT)
    execute_process(COMMAND "${VELKORIN_GIT}" log -1 --format=%ct
      WORKING_DIRECTORY "${CPACK_VELKORIN_SOURCE_DIR}"
      OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(commit_time MATCHES "^[0-9]+$")
      set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
    endif()
  endif()
endif()

# The Debian package names whoever builds it as its maintainer.
if(CPACK_GENERATOR STREQUAL "DEB")
  if(CPACK_VELKORIN_MAINTAINER)
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_VELKORIN_MAINTAINER}")
  elseif(NOT "$ENV{DEBFULLNAME}" STREQUAL "" AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  else()
    # One line, short enough for CMake not to wrap it; the README gives the cache setting too.
    message(FATAL_ERROR "velkorin: the .deb needs a maintainer: set DEBFULLNAME and DEBEMAIL")
  endif()
endif()
