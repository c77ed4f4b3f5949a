# The packages, made by `cpack` from the install rules: a Debian package on Linux, a ZIP for
# Windows, a ZIP of the web page; and the source release, made by git from the commit
# (target source_release).
# Their bytes depend on nothing but the commit: see packaging/cpack_project_config.cmake.

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "the velkorin developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_DESCRIPTION [=[
An interactive console quiz for learning the Q codes of amateur radio, with
their explanations in Slovak. Each question shows a Q code or an explanation
with five numbered options drawn at random from a table of 27 entries; the
learner types the number of the right one, is told right or wrong with the
right answer, and sees a running score.]=])
set(CPACK_PACKAGE_HOMEPAGE_URL ${VELKORIN_PACKAGE_HOMEPAGE})
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# Read by cpack when it makes a package: the maintainer, the time stamps, the time zone.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack_project_config.cmake)
set(CPACK_VELKORIN_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_VELKORIN_MAINTAINER "${VELKORIN_PACKAGE_MAINTAINER}")

if(EMSCRIPTEN OR WIN32)
  set(CPACK_GENERATOR ZIP)
  if(EMSCRIPTEN)
    set(CPACK_PACKAGE_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}-web")
  else()
    set(CPACK_PACKAGE_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}-win32")
  endif()
  # Written again by zip: entries in name order and no owner, whatever the file system and
  # the builder.
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/zip_finish.cmake)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  if(VELKORIN_PACKAGE_HOMEPAGE)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VELKORIN_PACKAGE_HOMEPAGE})
  endif()
  # What Debian wants beside the files: the changelog and the copyright file in the
  # documentation, the README compressed, no .comment section in the binary; and the
  # package's own archive modes fixed, whatever the umask.
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/deb_stage.cmake)
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/deb_finish.cmake)
  set(CPACK_VELKORIN_STRIP ${CMAKE_STRIP})
  set(CPACK_VELKORIN_DOCDIR ${CMAKE_INSTALL_DOCDIR})
endif()
include(CPack)

# The source release: exactly the files of the commit checked out, dated by it, the same
# bytes from every checkout of that commit.
find_program(VELKORIN_GIT git)
if(VELKORIN_GIT)
  set(source_release ${PROJECT_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}.tar.gz)
  add_custom_target(source_release
    COMMAND ${VELKORIN_GIT} -C ${PROJECT_SOURCE_DIR} archive --format=tar.gz
            --prefix=${PROJECT_NAME}-${PROJECT_VERSION}/ -o ${source_release} HEAD
    COMMENT "Source release: ${source_release}"
    VERBATIM)
endif()
