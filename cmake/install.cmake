# What `cmake --install BUILD --prefix DIR` puts under DIR, and the Debian
# package under /usr. jevo-setup finds the generator, the wrappers, the demo
# files and the package list by this layout, so an installed copy sets up a
# working directory as the source tree does.
include(cmake/manual_pages.cmake)
install(TARGETS jevo jvcfg RUNTIME DESTINATION bin)
install(PROGRAMS samples/jevo-setup DESTINATION bin)
install(TARGETS make_samples RUNTIME DESTINATION libexec/jevo)
install(DIRECTORY samples/bin samples/work DESTINATION share/jevo USE_SOURCE_PERMISSIONS)
install(FILES scripts/deps.sh DESTINATION share/jevo)
install(FILES ${JEVO_MAN_PAGES} DESTINATION share/man/man1)
