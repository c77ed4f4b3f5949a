# What `cmake --install` puts where. Directories are made 0755 and files keep the modes
# given here whatever the umask, so that the packages made from them do not depend on it.

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(EMSCRIPTEN)
  # The site's files, the licence, and the notices for what Emscripten links in.
  install(DIRECTORY ${VELKORIN_SITE}/ DESTINATION .)
  install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
  install(FILES packaging/web/NOTICES.txt DESTINATION .)
elseif(WIN32)
  # One folder for the ZIP: the program, a learner's README and the licence, both texts with
  # CR LF line ends.
  configure_file(packaging/windows/README.txt.in README.txt NEWLINE_STYLE CRLF @ONLY)
  configure_file(LICENSE LICENSE.txt NEWLINE_STYLE CRLF @ONLY)
  configure_file(packaging/windows/NOTICES.txt NOTICES.txt NEWLINE_STYLE CRLF @ONLY)
  install(TARGETS velkorin RUNTIME DESTINATION .)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt
                ${PROJECT_BINARY_DIR}/NOTICES.txt
    DESTINATION .)
else()
  include(GNUInstallDirs)
  install(TARGETS velkorin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(NOT VELKORIN_INSTALL_DOCS)
    return()
  endif()
  # The manual page, compressed as manual pages are installed.
  set(man_page ${PROJECT_BINARY_DIR}/velkorin.1.gz)
  add_custom_command(OUTPUT ${man_page}
    COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/docs/velkorin.1 > ${man_page}
    DEPENDS docs/velkorin.1
    VERBATIM)
  add_custom_target(man_page ALL DEPENDS ${man_page})
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
