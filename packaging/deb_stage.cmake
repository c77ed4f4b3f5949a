# Run by cpack on the staged files of the Debian package, before it packs them: adds the
# changelog and the machine-readable copyright file that Debian wants in the documentation,
# compresses the README, and drops the compiler's .comment section from the program. Every
# file it makes gets mode 0644, whatever the umask.

cmake_policy(VERSION 3.25)

if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(docdir "${root}/${CPACK_VELKORIN_DOCDIR}")
set(source "${CPACK_VELKORIN_SOURCE_DIR}")

execute_process(COMMAND "${CPACK_VELKORIN_STRIP}" --remove-section=.comment "${root}/bin/velkorin"
  COMMAND_ERROR_IS_FATAL ANY)

# The changelog, with its own dates, compressed as Debian compresses documentation.
set(VERSION "${CPACK_PACKAGE_VERSION}")
set(MAINTAINER "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
configure_file("${source}/packaging/changelog.in" "${docdir}/changelog" @ONLY)

# The copyright file, in Debian's machine-readable format, from LICENSE: its copyright line,
# then the text after it as the licence, each line indented and each empty line a lone ".".
file(READ "${source}/LICENSE" license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)\n(.*)$" copyright_line "${license}")
set(holder "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" terms)
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")
if(CPACK_PACKAGE_HOMEPAGE_URL)
  set(origin "${CPACK_PACKAGE_HOMEPAGE_URL}")
else()
  set(origin "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}.tar.gz, the source release of ${CPACK_PACKAGE_NAME} ${CPACK_PACKAGE_VERSION}")
endif()
set(copyright "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")
string(APPEND copyright "Upstream-Name: ${CPACK_PACKAGE_NAME}\n")
string(APPEND copyright "Source: ${origin}\n")
string(APPEND copyright "\nFiles: *\nCopyright: ${holder}\nLicense: Expat\n ${terms}\n")
file(WRITE "${docdir}/copyright" "${copyright}")

# The copyright file carries the licence; Debian wants it nowhere else.
file(REMOVE "${docdir}/LICENSE")

foreach(text changelog README.md)
  execute_process(COMMAND gzip -9 -n -f "${docdir}/${text}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(CHMOD "${docdir}/copyright" "${docdir}/changelog.gz" "${docdir}/README.md.gz"
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
