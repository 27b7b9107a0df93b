# Read by cpack for each package. Every component's description starts with
# its own summary line: CPack would put the project's summary before it.
unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)

# Every file of the packages dated by the newest changelog entry
# (Packaging.cmake), unless the caller gave a time of its own.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_TAVINKO_SOURCE_DATE_EPOCH}")
endif()
