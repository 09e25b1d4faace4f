# `cmake --install`: the game, its content, its manual pages, its desktop entry, icons and AppStream
# metadata in the usual places under the prefix; CPack makes a .deb of the same. The places come from
# GNUInstallDirs (CMAKE_INSTALL_BINDIR, CMAKE_INSTALL_LIBEXECDIR, ...) and ORVANTA_INSTALL_DATADIR, and
# the binaries find the window's front end and the content relative to their own place, so an install
# can be moved as a whole. The `deb` preset sets the Debian layout for games: /usr/games/orvanta,
# /usr/lib/games/orvanta/orvanta-window and /usr/share/games/orvanta.
include(GNUInstallDirs)

set(ORVANTA_APP_ID "org.orvanta.Orvanta")
set(ORVANTA_HOMEPAGE "https://orvanta.org/")
set(ORVANTA_MAINTAINER "The Orvanta developers <maintainers@orvanta.org>")

set(ORVANTA_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/orvanta" CACHE STRING
    "Folder of the game's content and its checksums, under the prefix")
set(ORVANTA_INSTALL_HELPERDIR "${CMAKE_INSTALL_LIBEXECDIR}/orvanta")
set(ORVANTA_INSTALL_ASSETS "${ORVANTA_INSTALL_DATADIR}/assets")
set(ORVANTA_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/orvanta")

# Relative to the installed binaries, fixed now and built into them.
foreach(place BINDIR HELPERDIR ASSETS)
  if(place STREQUAL "BINDIR")
    set(dir "${CMAKE_INSTALL_BINDIR}")
  else()
    set(dir "${ORVANTA_INSTALL_${place}}")
  endif()
  if(IS_ABSOLUTE "${dir}")
    set(full_${place} "${dir}")
  else()
    set(full_${place} "${CMAKE_INSTALL_PREFIX}/${dir}")
  endif()
endforeach()
file(RELATIVE_PATH ORVANTA_INSTALLED_ASSETS "${full_BINDIR}" "${full_ASSETS}")
file(RELATIVE_PATH ORVANTA_INSTALLED_WINDOW "${full_BINDIR}" "${full_HELPERDIR}/orvanta-window")

# The manual pages, made from each program's --help by help2man (with the hand-written sections of
# packaging/man/<program>.h2m), so that they say what the programs say. Their date is the newest
# entry of the changelog, or SOURCE_DATE_EPOCH when the builder sets it.
find_program(HELP2MAN help2man)
find_program(GZIP gzip REQUIRED)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ORVANTA_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND dpkg-parsechangelog -l "${CMAKE_SOURCE_DIR}/packaging/changelog" -STimestamp
                  OUTPUT_VARIABLE ORVANTA_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "packaging/changelog: dpkg-parsechangelog cannot read it")
  endif()
endif()

set(ORVANTA_MAN_PAGES)
function(orvanta_man_page target summary)
  set(page "${CMAKE_BINARY_DIR}/man/${target}.6")
  set(include "${CMAKE_SOURCE_DIR}/packaging/man/${target}.h2m")
  add_custom_command(OUTPUT "${page}.gz"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/man"
    COMMAND "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${ORVANTA_SOURCE_DATE_EPOCH}" "${HELP2MAN}" --no-info --section=6 --manual=Games "--name=${summary}" "--include=${include}"
            "--output=${page}" "$<TARGET_FILE:${target}>"
    COMMAND "${GZIP}" -9nf "${page}"
    DEPENDS ${target} "${include}"
    COMMENT "Manual page of ${target}"
    VERBATIM)
  set(ORVANTA_MAN_PAGES ${ORVANTA_MAN_PAGES} "${page}.gz" PARENT_SCOPE)
endfunction()

macro(orvanta_install_rules)
  install(TARGETS orvanta orvanta-lint orvanta-sim RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  # The window's front end, which `orvanta` starts when it needs a window or a picture.
  install(TARGETS orvanta-window RUNTIME DESTINATION "${ORVANTA_INSTALL_HELPERDIR}")
  install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION "${ORVANTA_INSTALL_ASSETS}" FILES_MATCHING PATTERN "*.json"
          PATTERN "*.png" PATTERN "*.wav")
  # Beside the content: the checksums the game checks it against at start.
  install(FILES "${ORVANTA_ASSET_MANIFEST}" DESTINATION "${ORVANTA_INSTALL_DATADIR}")

  # The pages run the programs, which a cross build cannot.
  if(NOT HELP2MAN)
    message(WARNING "help2man is missing (scripts/install-deps installs it): no manual pages")
  elseif(NOT CMAKE_CROSSCOMPILING)
    orvanta_man_page(orvanta "a match-3 puzzle game")
    orvanta_man_page(orvanta-lint "check the content of Orvanta's levels")
    orvanta_man_page(orvanta-sim "play Orvanta's levels with the bot and report how they play")
    add_custom_target(orvanta_man_pages ALL DEPENDS ${ORVANTA_MAN_PAGES})
    install(FILES ${ORVANTA_MAN_PAGES} DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
  endif()

  # The desktop entry, its icons (the SVG and the PNG files rendered from it by scripts/render-icons)
  # and the AppStream metadata, all under the application's id.
  install(FILES "${CMAKE_SOURCE_DIR}/packaging/${ORVANTA_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  install(DIRECTORY "${CMAKE_SOURCE_DIR}/packaging/icons/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
  install(FILES "${CMAKE_SOURCE_DIR}/packaging/${ORVANTA_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

  # What a distribution needs beside the programs: the licence and the changelog.
  set(changelog "${CMAKE_BINARY_DIR}/changelog.Debian.gz")
  add_custom_command(OUTPUT "${changelog}"
    COMMAND "${GZIP}" -9nc "${CMAKE_SOURCE_DIR}/packaging/changelog" > "${changelog}"
    DEPENDS "${CMAKE_SOURCE_DIR}/packaging/changelog"
    COMMENT "Compressed changelog")
  add_custom_target(orvanta_changelog ALL DEPENDS "${changelog}")
  install(FILES "${CMAKE_SOURCE_DIR}/packaging/copyright" "${changelog}" DESTINATION "${ORVANTA_INSTALL_DOCDIR}")
  # The package's own answers to lintian's remarks that do not apply to it, each with its reason.
  install(FILES "${CMAKE_SOURCE_DIR}/packaging/lintian-overrides" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides"
          RENAME orvanta)

  set(CPACK_GENERATOR "DEB")
  set(CPACK_PACKAGE_NAME "orvanta")
  set(CPACK_PACKAGE_VENDOR "The Orvanta developers")
  set(CPACK_PACKAGE_CONTACT "${ORVANTA_MAINTAINER}")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "match-3 puzzle game: swap pieces to line up three or more")
  # The extended description; CPack puts the summary above it and indents each line.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Orvanta is a single-player puzzle game. The player walks a map of numbered
levels; on each level's boards, swapping two neighbouring pieces lines up
three or more of a colour. Matches burst, pieces fall and refill, bigger
matches leave striped, wrapped and colour-bomb pieces, and blockers such as
jelly, sugar and spreading chocolate stand in the way of the level's targets.

The package also carries orvanta-lint, which checks level files, and
orvanta-sim, which plays levels with the game's bot to measure how hard they
are.")
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ORVANTA_HOMEPAGE}")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORVANTA_MAINTAINER}")
  # Debian keeps the games section for packages whose programs stand in /usr/games (the deb preset);
  # a package built from another layout is filed with the other programs.
  if(CMAKE_INSTALL_BINDIR STREQUAL "games")
    set(CPACK_DEBIAN_PACKAGE_SECTION "games")
  else()
    set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
  endif()
  # The upstream version and the package's revision: packaging/changelog's newest entry is
  # "orvanta (<version>-<revision>)".
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
  # The libraries come from dpkg-shlibdeps; the font is read at run time, so it is named here.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
  set(CPACK_STRIP_FILES ON)
endmacro()
