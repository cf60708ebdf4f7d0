# The Debian package (CPack's DEB generator): everything install.cmake
# installs, under /usr, with the documentation Debian asks for.
#
#   cmake --build build --target package    # gives build/jevo_<version>_<arch>.deb
#
# It depends on the libraries the programs link (found by dpkg-shlibdeps)
# and recommends the archivers the samples run: TOOL_PACKAGES of
# scripts/deps.sh, the one list scripts/run and jevo-setup install.
set(JEVO_MAINTAINER "The JEVO team <jevo@example.org>"
    CACHE STRING "Maintainer named in the Debian package")

file(STRINGS ${CMAKE_SOURCE_DIR}/scripts/deps.sh tool_line REGEX "^TOOL_PACKAGES=\\(")
string(REGEX REPLACE "^TOOL_PACKAGES=\\(([^)]*)\\).*" "\\1" tool_line "${tool_line}")
separate_arguments(tool_line UNIX_COMMAND "${tool_line}")
if(NOT tool_line)
  message(FATAL_ERROR "No TOOL_PACKAGES=(...) line in scripts/deps.sh")
endif()
# An essential package (gzip) is always there; Debian wants it left out.
set(recommends)
foreach(package ${tool_line})
  execute_process(COMMAND dpkg-query -W -f=\${Essential} ${package} OUTPUT_VARIABLE essential
                  ERROR_QUIET)
  if(NOT essential STREQUAL "yes")
    list(APPEND recommends ${package})
  endif()
endforeach()
list(JOIN recommends ", " recommends)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripts/deps.sh)

# /usr/share/doc/jevo: the copyright and a changelog, compressed.
string(TIMESTAMP JEVO_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog
               @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9 -n -f -k changelog
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/packaging
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION share/doc/jevo)
# The tags lintian gives for what is right here, each with its reason.
install(FILES packaging/lintian-overrides DESTINATION share/lintian/overrides RENAME jevo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME jevo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${JEVO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${recommends}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "menu-driven text-screen front end to command-line archivers")
# CPack puts the summary first and indents this text as the extended
# description; an empty line separates paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "jevo shows an 80 x 25 menu screen from which you mark files across
directories, name an archive and run the configured archiver on them, with
the tool's output drawn in a window. It also de-archives, lists archives,
runs a virus scanner and cleaner, a self-extracting maker and an
executable compressor, views text files, runs one shell command, and
copies, moves and deletes files. jvcfg edits the tool configurations.

jevo-setup makes a working directory with sample configurations for zip,
7z, lha, arj, arc, clamscan and gzexe.")
include(CPack)
