# suite_add_test(NAME name SOURCES ... [LIBS ...] [XVFB] [GUI] [DBUS] [DECOY_HOME])
#   One QtTest executable registered with ctest.
#   Every test executable makes its own temporary home before main() runs (HOME and the
#   XDG_* folders, suite/testing/TestHome.h), whatever the environment says; its
#   SUITE_TEST_HOME below the build tree only receives what a test keeps for people to
#   look at (screen shots).
#   GUI   runs it on the offscreen platform (fonts, images, widgets).
#   XVFB  runs it in a real X server (screen grabs, real windows).
#   DBUS  runs it on a private session bus of its own (dbus-run-session).
#   DECOY_HOME  also runs it as a person would by hand, with HOME on a decoy folder that
#         holds a settings store and a registry hive, and XDG_CONFIG_HOME unset; the
#         decoy must come out untouched (test name_decoyhome).
# Sanitizer options for every test (they matter only in a -DSUITE_SANITIZE=ON build, and
# reach the programs a test starts): stop at the first finding, leaks included, with a
# stack for every report; leaks inside system libraries are suppressed (cmake/lsan.supp).
# The leak check does not follow the dynamic TLS blocks of libraries: with them it reads a
# block of a library already unloaded and crashes at exit (seen in the card rendering
# test, which prints, under this glibc), which would fail a test that leaked nothing.
set(SUITE_SANITIZER_ENV
  "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:check_initialization_order=1:intercept_tls_get_addr=0"
  "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")
set(SUITE_DECOY_HOME_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/DecoyHomeCheck.cmake")

function(suite_add_test)
  cmake_parse_arguments(T "XVFB;GUI;DBUS;DECOY_HOME" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test SuiteTestHome ${T_LIBS})
  suite_warnings(${T_NAME})
  set(home "${CMAKE_BINARY_DIR}/testhome/${T_NAME}")
  set(bus)
  if(T_DBUS)
    set(bus dbus-run-session --)
  endif()
  if(T_XVFB)
    add_test(NAME ${T_NAME}
             COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" ${bus} $<TARGET_FILE:${T_NAME}>)
    set(platform "QT_QPA_PLATFORM=xcb")
  else()
    add_test(NAME ${T_NAME} COMMAND ${bus} $<TARGET_FILE:${T_NAME}>)
    set(platform "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "${platform};SUITE_TEST_HOME=${home};${SUITE_SANITIZER_ENV}"
    TIMEOUT 300)
  file(MAKE_DIRECTORY "${home}")
  if(T_DECOY_HOME)
    add_test(NAME ${T_NAME}_decoyhome
             COMMAND ${CMAKE_COMMAND} -DTEST_BINARY=$<TARGET_FILE:${T_NAME}>
                     -DDECOY=${CMAKE_BINARY_DIR}/testhome/${T_NAME}_decoyhome
                     -P ${SUITE_DECOY_HOME_SCRIPT})
    set_tests_properties(${T_NAME}_decoyhome PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${SUITE_SANITIZER_ENV}" TIMEOUT 300)
  endif()
endfunction()
