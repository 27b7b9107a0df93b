# Read by cpack for each package. Every component's description starts with
# its own summary line: CPack would put the project's summary before it.
unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
