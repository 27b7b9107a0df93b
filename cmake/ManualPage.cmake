# tavinko_manual_page(NAME COMPONENT): resources/NAME.1 compressed without a
# time stamp, as Debian keeps manual pages, and installed into man1 with the
# component.
function(tavinko_manual_page name component)
  set(compressed "${CMAKE_CURRENT_BINARY_DIR}/${name}.1.gz")
  add_custom_command(OUTPUT "${compressed}"
    COMMAND gzip -9nc "${PROJECT_SOURCE_DIR}/resources/${name}.1" > "${compressed}"
    DEPENDS "${PROJECT_SOURCE_DIR}/resources/${name}.1"
    COMMENT "Compressing the manual page of ${name}")
  add_custom_target(${name}_manual ALL DEPENDS "${compressed}")
  install(FILES "${compressed}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT ${component})
endfunction()
