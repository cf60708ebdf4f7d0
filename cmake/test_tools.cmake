# Whether the tests are built. JEVO_TESTS is AUTO by default: the tests are
# built when GoogleTest and libvterm are found, and otherwise configuring
# goes on with the programs alone and says so. ON requires both (the test
# scripts give it, so a missing tool fails there instead of skipping
# suites); OFF leaves them out.
set(JEVO_TESTS AUTO CACHE STRING "Build the tests: AUTO (when GoogleTest and libvterm are found), ON or OFF")
set_property(CACHE JEVO_TESTS PROPERTY STRINGS AUTO ON OFF)

set(jevo_build_tests OFF)
if(JEVO_TESTS STREQUAL "AUTO" OR JEVO_TESTS)
  find_package(GTest QUIET)
  find_path(VTERM_INCLUDE_DIR vterm.h)
  find_library(VTERM_LIBRARY vterm)
  set(missing)
  if(NOT GTest_FOUND)
    list(APPEND missing "GoogleTest (libgtest-dev libgmock-dev)")
  endif()
  if(NOT VTERM_INCLUDE_DIR OR NOT VTERM_LIBRARY)
    list(APPEND missing "libvterm (libvterm-dev)")
  endif()
  list(JOIN missing " and " missing)
  if(NOT missing)
    set(jevo_build_tests ON)
  elseif(JEVO_TESTS STREQUAL "AUTO")
    message(STATUS "The tests are off: ${missing} not found. Install the TEST_PACKAGES of "
                   "scripts/deps.sh (scripts/test does) and configure again to turn them on; "
                   "-DJEVO_TESTS=OFF leaves them out without this notice.")
  else()
    message(FATAL_ERROR "JEVO_TESTS=ON, but ${missing} not found: install the TEST_PACKAGES of "
                        "scripts/deps.sh, or configure with -DJEVO_TESTS=OFF")
  endif()
endif()
