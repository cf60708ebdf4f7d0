# What `cmake --install BUILD --prefix DIR` puts under DIR, and the Debian
# package under /usr. jevo-setup finds the generator, the wrappers, the demo
# files and the package list by this layout, so an installed copy sets up a
# working directory as the source tree does.
include(cmake/manual_pages.cmake)

# jevo_install_program(TARGET DESTINATION): a program. A stripped install
# (cmake --install --strip, and the Debian package) also drops the .comment
# and .note sections, the compiler's notes, as Debian's strip does.
function(jevo_install_program target destination)
  install(TARGETS ${target} RUNTIME DESTINATION ${destination})
  set(file "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>")
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                            \"${file}\" COMMAND_ERROR_IS_FATAL ANY)
  endif()")
endfunction()

jevo_install_program(jevo bin)
jevo_install_program(jvcfg bin)
install(PROGRAMS samples/jevo-setup DESTINATION bin)
jevo_install_program(make_samples libexec/jevo)
# The samples keep the executable bits of the source tree and only those:
# a checkout made under another umask (0002 gives group write) leaves the
# installed modes as they always are, 0755 and 0644.
install(DIRECTORY samples/bin samples/work DESTINATION share/jevo USE_SOURCE_PERMISSIONS)
install(CODE "execute_process(COMMAND chmod -R u=rwX,go=rX
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/jevo/bin\"
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/jevo/work\"
                              COMMAND_ERROR_IS_FATAL ANY)")
install(FILES scripts/deps.sh DESTINATION share/jevo)
install(FILES ${JEVO_MAN_PAGES} DESTINATION share/man/man1)
