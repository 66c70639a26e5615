# suite_add_test(NAME name SOURCES ... [LIBS ...] [XVFB] [GUI])
#   One QtTest executable registered with ctest.
#   Every test gets its own XDG_CONFIG_HOME / XDG_RUNTIME_DIR below the build tree.
#   GUI   runs it on the offscreen platform (fonts, images, widgets).
#   XVFB  runs it in a real X server (screen grabs, real windows).
# Sanitizer options for every test (they matter only in a -DSUITE_SANITIZE=ON build, and
# reach the programs a test starts): stop at the first finding, leaks included, with a
# stack for every report; leaks inside system libraries are suppressed (cmake/lsan.supp).
set(SUITE_SANITIZER_ENV
  "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:check_initialization_order=1"
  "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")

function(suite_add_test)
  cmake_parse_arguments(T "XVFB;GUI" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  suite_warnings(${T_NAME})
  set(home "${CMAKE_BINARY_DIR}/testhome/${T_NAME}")
  if(T_XVFB)
    add_test(NAME ${T_NAME}
             COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${T_NAME}>)
    set(platform "QT_QPA_PLATFORM=xcb")
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set(platform "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "${platform};XDG_CONFIG_HOME=${home}/config;XDG_RUNTIME_DIR=${home}/run;SUITE_TEST_HOME=${home};${SUITE_SANITIZER_ENV}"
    TIMEOUT 300)
  file(MAKE_DIRECTORY "${home}/config")
  file(MAKE_DIRECTORY "${home}/run")
  file(CHMOD "${home}/run" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()
