# The release files beside the Debian package (which debian/ makes, with debhelper): the
# ZIP for Windows and the ZIP of the web page, made by `cpack` from the install rules; and
# the source release, made by git from the commit (target source_release). Their bytes
# depend on nothing but the commit: see packaging/cpack_project_config.cmake.

if(EMSCRIPTEN OR WIN32)
  set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
  set(CPACK_PACKAGE_VENDOR "the velkorin developers")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
  set(CPACK_STRIP_FILES ON)
  # Read by cpack when it makes a package: the time stamps and the time zone.
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack_project_config.cmake)
  set(CPACK_VELKORIN_SOURCE_DIR ${PROJECT_SOURCE_DIR})
  set(CPACK_GENERATOR ZIP)
  if(EMSCRIPTEN)
    set(CPACK_PACKAGE_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}-web")
  else()
    set(CPACK_PACKAGE_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}-win32")
  endif()
  # Written again by zip: entries in name order and no owner, whatever the file system and
  # the builder.
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/zip_finish.cmake)
  include(CPack)
  # CPack's own source package would be a second source release, of the folder as it
  # happens to be: its target says where the one source release is made instead.
  file(WRITE ${CPACK_SOURCE_OUTPUT_CONFIG_FILE}
    "message(FATAL_ERROR \"velkorin: the source release is the target source_release\")\n")
endif()

# The source release of the version: the files of its tag, or before the tag of the last
# commit that changed the source outside debian/, dated by that commit, the same bytes from
# every checkout and through every commit that touches only debian/. It leaves out debian/
# (.gitattributes), as a Debian source package's orig tarball does. See
# packaging/source-release.sh.
find_program(VELKORIN_GIT git)
find_program(VELKORIN_BASH bash)
if(VELKORIN_GIT AND VELKORIN_BASH)
  set(source_release ${PROJECT_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}.tar.gz)
  add_custom_target(source_release
    COMMAND ${VELKORIN_BASH} ${PROJECT_SOURCE_DIR}/packaging/source-release.sh
            ${PROJECT_SOURCE_DIR} ${PROJECT_NAME} ${PROJECT_VERSION} ${source_release}
    VERBATIM)
endif()
