# Installing: the programs under bin/, the read-only content and resources
# under share/kavrin/ (found from the program's own folder, so a moved prefix
# works), the desktop entry, the icon theme's icons, AppStream metadata and
# manual pages. `cpack` turns the same rules into a Debian package.
include(GNUInstallDirs)

set(_linux ${PROJECT_SOURCE_DIR}/packaging/linux)
set(KAVRIN_APP_ID org.kavrin.Companion)

if(TARGET kavrin)
  install(TARGETS kavrin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT app)
endif()
if(TARGET kavrin-tools)
  install(TARGETS kavrin-tools RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT app)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/content ${PROJECT_SOURCE_DIR}/assets/resources
        DESTINATION ${CMAKE_INSTALL_DATADIR}/kavrin COMPONENT app
        PATTERN "README.md" EXCLUDE)
install(FILES ${_linux}/${KAVRIN_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT app)
install(FILES ${_linux}/${KAVRIN_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT app)
# The adventure packs' file type, which the desktop entry opens (the
# system's MIME and desktop databases take it up through their own triggers).
install(FILES ${_linux}/${KAVRIN_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${KAVRIN_APP_ID}.xml COMPONENT app)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${_linux}/icons/kavrin-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${KAVRIN_APP_ID}.png COMPONENT app)
endforeach()
install(FILES ${_linux}/icons/kavrin.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${KAVRIN_APP_ID}.svg COMPONENT app)

# Manual pages, compressed as Debian expects them.
find_program(KAVRIN_GZIP gzip)
foreach(page kavrin.6 kavrin-tools.1)
  string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section ${page})
  if(KAVRIN_GZIP)
    set(_gz ${PROJECT_BINARY_DIR}/man/${page}.gz)
    add_custom_command(OUTPUT ${_gz}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${KAVRIN_GZIP} -9n -c ${_linux}/${page} > ${_gz}
      DEPENDS ${_linux}/${page} VERBATIM)
    list(APPEND _man_pages ${_gz})
    install(FILES ${_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT app)
  else()
    install(FILES ${_linux}/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT app)
  endif()
endforeach()
if(_man_pages)
  add_custom_target(kavrin_man ALL DEPENDS ${_man_pages})
endif()

# The Debian package: library dependencies computed from the binaries by
# dpkg-shlibdeps; the data packages read at run time named here (the speech
# model and the system font the text falls back on); debug info split into a
# -dbgsym package so the installed programs are stripped.
set(CPACK_PACKAGE_NAME kavrin)
set(CPACK_PACKAGE_VENDOR "The KAVRIN developers")
set(CPACK_PACKAGE_CONTACT "The KAVRIN developers <kavrin@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "game master for cooperative escape-room card adventures")
set(CPACK_PACKAGE_DESCRIPTION
  "The companion of a cooperative card game: it runs the adventure's countdown,\n takes the four-digit codes found on the cards, gives hints, opens on-screen\n puzzle machines, plays music and story sounds, and rates the game at the end.\n Five sample adventures with printable decks and the authors' tools come with it.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Left unstripped here: the debug-info step splits the symbols into the
# -dbgsym package and strips the installed programs itself.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "pocketsphinx-en-us, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
