# The warnings every build shows; JEVO_WERROR makes each one an error
# (scripts/test sets it, so no new warning gets in). -Wdate-time is
# Debian's: a __DATE__ or __TIME__ would make the build unreproducible.
option(JEVO_WERROR "Treat compiler and linker warnings as errors" OFF)
add_compile_options(-Wall -Wextra -Wdate-time)
# GCC 12's std::string, optimised at -O3, warns that a short literal given to
# it overlaps itself (GCC bug 105329): every `s = "*"` and `" " + s` would be
# flagged. Later compilers check restrict again.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
if(JEVO_WERROR)
  add_compile_options(-Werror)
  add_link_options(LINKER:--fatal-warnings)
endif()
