# The hardening Debian builds its packages with (dpkg-buildflags with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all; scripts/check-package compares),
# in every build: checked string and memory functions (fortify), the stack
# protector, format strings that are no literal refused, a position-
# independent executable, and relocations made read-only at start (relro,
# bind-now). bench/run shows fortify and the stack protector cost nothing
# measurable; JEVO_HARDENING=OFF builds without them to measure that again.
option(JEVO_HARDENING "Build with the hardening flags of Debian's packages" ON)

# Without a build type nothing is optimised, and fortify needs optimising:
# a build by hand gets the build type the package is made from.
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type (Debug, Release, RelWithDebInfo, MinSizeRel)" FORCE)
endif()

if(JEVO_HARDENING)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  # Fortify needs optimising, and the sanitizers check those calls themselves
  # (their checks miss the fortified ones).
  if(NOT JEVO_SANITIZE AND NOT JEVO_FUZZ)
    add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE>
                        $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
  endif()
endif()
