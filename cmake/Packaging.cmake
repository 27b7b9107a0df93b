# The Debian packages (make deb, cpack -G DEB): one package per install
# component. "main" is tavinko itself; "scan", when install rules of that
# component exist, is tavinko-scan (the card reader and its command line).
# A new component gets a package by its CPACK_DEBIAN_<COMPONENT>_* lines below.

set(TAVINKO_PACKAGE_CONTACT "Velmora <tavinko@tavinko.example.jp>" CACHE STRING
  "The packages' maintainer, \"Name <address>\"")
# Debian keeps a package's copyright and changelog in /usr/share/doc/<package>;
# the changelog compressed without a time stamp, so that builds agree.
set(TAVINKO_CHANGELOG_GZ "${PROJECT_BINARY_DIR}/debian/changelog.gz")
add_custom_command(OUTPUT "${TAVINKO_CHANGELOG_GZ}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/debian"
  COMMAND gzip -9nc "${TAVINKO_DEBIAN_DIR}/changelog" > "${TAVINKO_CHANGELOG_GZ}"
  DEPENDS "${TAVINKO_DEBIAN_DIR}/changelog"
  COMMENT "Compressing the package's changelog")
add_custom_target(tavinko_changelog ALL DEPENDS "${TAVINKO_CHANGELOG_GZ}")

function(tavinko_package_docs component package)
  install(FILES "${TAVINKO_DEBIAN_DIR}/copyright" "${TAVINKO_CHANGELOG_GZ}"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${package}" COMPONENT ${component})
endfunction()

# A stripped program still holds the compilers' .comment and the .note
# section, which Debian's packages leave out (as dh_strip does).
function(tavinko_strip_notes component program)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\" COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT ${component})
endfunction()

get_cmake_property(TAVINKO_COMPONENTS COMPONENTS)
tavinko_strip_notes(main tavinko)
install(FILES "${TAVINKO_DEBIAN_DIR}/tavinko.lintian-overrides" DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides"
  RENAME tavinko COMPONENT main)
tavinko_package_docs(main tavinko)
if("scan" IN_LIST TAVINKO_COMPONENTS)
  tavinko_package_docs(scan tavinko-scan)
  tavinko_strip_notes(scan tavinko-scan)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavinko)
set(CPACK_PACKAGE_VERSION "${TAVINKO_PACKAGE_VERSION}")
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_CONTACT "${TAVINKO_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${TAVINKO_HOME_PAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL main)
if("scan" IN_LIST TAVINKO_COMPONENTS)
  list(APPEND CPACK_COMPONENTS_ALL scan)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # <name>_<version>_<architecture>.deb
# The shared libraries' packages, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_MAIN_PACKAGE_NAME tavinko)
set(CPACK_DEBIAN_MAIN_PACKAGE_SECTION utils)
# What dpkg-shlibdeps cannot see: libcanberra and its PulseAudio module are
# loaded with dlopen on the first sound, libxlsxwriter on the first .xlsx
# save; the sound theme, the fonts the window's faces map to and Qt's
# Japanese texts are data.
set(CPACK_DEBIAN_MAIN_PACKAGE_DEPENDS
  "libcanberra0, libcanberra-pulse, libxlsxwriter4, sound-theme-freedesktop, fonts-ipafont-gothic, fonts-ipafont-mincho, qt6-translations-l10n")
# xdg-open opens the readme; DejaVu gives the version line its oblique face.
set(CPACK_DEBIAN_MAIN_PACKAGE_RECOMMENDS "xdg-utils, fonts-dejavu-core, fonts-dejavu-extra")
set(CPACK_DEBIAN_MAIN_PACKAGE_SUGGESTS tavinko-scan)
set(CPACK_DEBIAN_MAIN_DESCRIPTION
  "check New Year lottery postcards against the winning numbers
Tavinko (タビンコ) checks the numbers of Japanese New Year lottery postcards
(お年玉付き年賀はがき) against the year's winning numbers. Type the last one
to six digits of a card's number with the keyboard or the on-screen keypad:
a winning number's field turns light blue, one that could still be won once
more digits are known turns yellow, every other one grey, and a sound tells
the result. The check can run by itself once a chosen number of digits is
typed, and a record lists every card checked.
.
Sets of winning numbers of any year's prize table are kept in .dat files
that can be edited, saved and opened; the 2004 numbers come built in.
The interface is in Japanese.")

set(CPACK_DEBIAN_SCAN_PACKAGE_NAME tavinko-scan)
set(CPACK_DEBIAN_SCAN_PACKAGE_SECTION graphics)
# TIFF and WebP are Qt plugins, which dpkg-shlibdeps does not see.
set(CPACK_DEBIAN_SCAN_PACKAGE_DEPENDS "tesseract-ocr-eng, qt6-image-formats-plugins")
set(CPACK_DEBIAN_SCAN_DESCRIPTION
  "read New Year lottery postcards' numbers from scans and photos
The card reader of Tavinko (タビンコ): it finds the postcards in a scanned
sheet or a photo, reads each card's lottery number and passes every read
that is not certain to the user to confirm. With its command line
tavinko-scan.")

set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/CPackOptions.cmake")

include(CPack)
