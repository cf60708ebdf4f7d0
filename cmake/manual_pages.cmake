# The manual pages, with the project's version filled in and compressed as
# man and the Debian policy want them: build/man/*.1.gz. jevo-setup is
# described in jevo(1), which its page links to.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(JEVO_MAN_PAGES)
foreach(page jevo.1 jvcfg.1)
  configure_file(${CMAKE_SOURCE_DIR}/man/${page} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
    COMMAND ${GZIP_PROGRAM} -9 -n -f -k ${page}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/man
    DEPENDS ${CMAKE_BINARY_DIR}/man/${page}
    COMMENT "Compressing the manual page ${page}")
  list(APPEND JEVO_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${page}.gz)
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${JEVO_MAN_PAGES})
file(CREATE_LINK jevo.1.gz ${CMAKE_BINARY_DIR}/man/jevo-setup.1.gz SYMBOLIC)
list(APPEND JEVO_MAN_PAGES ${CMAKE_BINARY_DIR}/man/jevo-setup.1.gz)
