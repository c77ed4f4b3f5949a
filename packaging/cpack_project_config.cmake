# Read by cpack before it makes a package, with the environment of whoever makes it.

cmake_policy(VERSION 3.25)

# The seconds since 1970 of a changelog date, "Tue, 22 Dec 2026 09:00:00 +0000" (RFC 2822),
# in out; days counted from the civil date as in Howard Hinnant's days_from_civil.
function(velkorin_epoch_of_date date out)
  if(NOT date MATCHES "([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9]+):([0-9]+):([0-9]+) ([-+])([0-9][0-9])([0-9][0-9])")
    message(FATAL_ERROR "velkorin: not a changelog date: ${date}")
  endif()
  set(day ${CMAKE_MATCH_1})
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND months ${CMAKE_MATCH_2} month)
  math(EXPR month "${month} + 1")
  set(year ${CMAKE_MATCH_3})
  math(EXPR seconds "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
  math(EXPR offset "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR shifted_month "(${month} + 9) % 12")
  math(EXPR day_of_year "(153 * ${shifted_month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  math(EXPR epoch "${days} * 86400 + ${seconds} - (${offset})")
  set(${out} ${epoch} PARENT_SCOPE)
endfunction()

# Time stamps in the package come from SOURCE_DATE_EPOCH, never from the clock: as given;
# else the last commit's time; else, from a tree without git or one that git refuses to
# read, the date of the changelog's newest entry, as Debian's tools do.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(commit_time "")
  find_program(VELKORIN_GIT git)
  if(VELKORIN_GIT AND EXISTS "${CPACK_VELKORIN_SOURCE_DIR}/.git")
    execute_process(COMMAND "${VELKORIN_GIT}" log -1 --format=%ct
      WORKING_DIRECTORY "${CPACK_VELKORIN_SOURCE_DIR}"
      OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(commit_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
  else()
    file(STRINGS "${CPACK_VELKORIN_SOURCE_DIR}/packaging/changelog.in" trailer
      REGEX "^ -- " LIMIT_COUNT 1)
    velkorin_epoch_of_date("${trailer}" changelog_time)
    set(ENV{SOURCE_DATE_EPOCH} "${changelog_time}")
  endif()
endif()

# The ZIP writes its entries' times as local time: make that UTC for every builder.
set(ENV{TZ} "UTC")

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
