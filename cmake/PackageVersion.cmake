# The packages' version and date, from resources/debian/changelog: read before
# the tests (which name the packages) and the packaging (cmake/Packaging.cmake).

set(TAVINKO_DEBIAN_DIR "${PROJECT_SOURCE_DIR}/resources/debian")

# The changelog's newest entry is the packages' version: the project's (the
# program's file version), or after it "+N" for the N-th package built on
# that file version.
file(STRINGS "${TAVINKO_DEBIAN_DIR}/changelog" TAVINKO_CHANGELOG_HEAD LIMIT_COUNT 1)
string(REPLACE "." "\\." tavinko_version_pattern "${PROJECT_VERSION}")
if(NOT TAVINKO_CHANGELOG_HEAD MATCHES "^tavinko \\((${tavinko_version_pattern}(\\+[0-9]+)?)\\) ")
  message(FATAL_ERROR "resources/debian/changelog starts with \"${TAVINKO_CHANGELOG_HEAD}\"; "
    "its newest entry must be for version ${PROJECT_VERSION}, the project's, or ${PROJECT_VERSION}+N")
endif()
set(TAVINKO_PACKAGE_VERSION "${CMAKE_MATCH_1}")

# The packages' files carry the time of the newest changelog entry, so that
# two builds of one source give the same packages (SOURCE_DATE_EPOCH, which
# CPack's DEB generator honours; one set by the caller wins).
find_program(TAVINKO_DPKG_PARSECHANGELOG dpkg-parsechangelog REQUIRED)
execute_process(COMMAND "${TAVINKO_DPKG_PARSECHANGELOG}" -l "${TAVINKO_DEBIAN_DIR}/changelog" -S Timestamp
  OUTPUT_VARIABLE CPACK_TAVINKO_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TAVINKO_DEBIAN_DIR}/changelog")
