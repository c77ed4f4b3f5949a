# Read by cpack before it makes a package, with the environment of whoever makes it.

cmake_policy(VERSION 3.25)

# Time stamps in the package come from SOURCE_DATE_EPOCH, never from the clock: as given;
# else the commit's time, which git archive writes into packaging/source-date of a source
# release (export-subst in .gitattributes); else, in a checkout, the last commit's time.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  file(STRINGS "${CPACK_VELKORIN_SOURCE_DIR}/packaging/source-date" commit_time LIMIT_COUNT 1)
  if(NOT commit_time MATCHES "^[0-9]+$")
    find_program(VELKORIN_GIT git)
    if(VELKORIN_GIT)
      execute_process(COMMAND "${VELKORIN_GIT}" log -1 --format=%ct
        WORKING_DIRECTORY "${CPACK_VELKORIN_SOURCE_DIR}"
        OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
  endif()
  if(NOT commit_time MATCHES "^[0-9]+$")
    message(FATAL_ERROR "velkorin: no date for the package: set SOURCE_DATE_EPOCH, or build "
      "from a git checkout or a source release")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
endif()

# The ZIP writes its entries' times as local time: make that UTC for every builder.
set(ENV{TZ} "UTC")
