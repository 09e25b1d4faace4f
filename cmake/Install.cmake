# `cmake --install`: the game, its content and its desktop entry in the usual places under the
# prefix; CPack makes a .deb of the same. The game finds its content from its binary's place
# (bin/ -> share/orvanta/assets), so an install can be moved as a whole.
include(GNUInstallDirs)

set(ORVANTA_INSTALL_ASSETS "${CMAKE_INSTALL_DATADIR}/orvanta/assets")
file(RELATIVE_PATH ORVANTA_INSTALLED_ASSETS "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${ORVANTA_INSTALL_ASSETS}")

macro(orvanta_install_rules)
  install(TARGETS orvanta RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  # The window's front end, which `orvanta` starts when it needs a window or a picture.
  install(TARGETS orvanta-window RUNTIME DESTINATION "${CMAKE_INSTALL_LIBEXECDIR}/orvanta")
  install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION "${ORVANTA_INSTALL_ASSETS}" FILES_MATCHING PATTERN "*.json"
          PATTERN "*.png" PATTERN "*.wav")
  # Beside the content: the checksums the game checks it against at start.
  install(FILES "${ORVANTA_ASSET_MANIFEST}" DESTINATION "${CMAKE_INSTALL_DATADIR}/orvanta")
  install(FILES "${CMAKE_SOURCE_DIR}/packaging/orvanta.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  install(FILES "${CMAKE_SOURCE_DIR}/packaging/orvanta.svg"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

  set(CPACK_GENERATOR "DEB")
  set(CPACK_PACKAGE_NAME "orvanta")
  set(CPACK_PACKAGE_VENDOR "Orvanta")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Match-3 puzzle game: swap pieces to line up three or more")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orvanta developers <orvanta@localhost>")
  set(CPACK_DEBIAN_PACKAGE_SECTION "games")
  set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
  # The libraries come from dpkg-shlibdeps; the font is read at run time, so it is named here.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
  set(CPACK_STRIP_FILES ON)
endmacro()
