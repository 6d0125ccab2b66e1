# zelk_add_test(NAME name SOURCES ... LIBS ... [NO_MAIN] [SLOW] [ARGS ...])
# zelk_add_test(NAME name EXECUTABLE other_test [ARGS ...])
#   NO_MAIN: the test brings its own main; EXECUTABLE runs another test's
#   program again (with other ARGS) under this name.
#   SLOW: the test suites whose names hold "Slow" (minutes of work: entries
#   of 4 GiB, tens of thousands of entries) run as a test of their own,
#   name_slow, labelled "slow": scripts/test runs them, a quick run leaves
#   them out with `ctest -LE slow`.
#
# Every test runs with a fixed locale and time zone, no display (Qt's
# offscreen platform), no drives mapped beyond the defaults (a test maps its
# own below its temporary folder), and libraries loaded by name from
# build/bin only (ZELK_LIBRARY_PATH), so nothing depends on the machine.
function(zelk_add_test)
  cmake_parse_arguments(T "NO_MAIN;SLOW" "NAME;EXECUTABLE" "SOURCES;LIBS;ARGS" ${ARGN})
  set(runs ${T_NAME})
  if(T_EXECUTABLE)
    add_test(NAME ${T_NAME} COMMAND ${T_EXECUTABLE} ${T_ARGS})
  else()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest)
    if(NOT T_NO_MAIN)
      target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
    endif()
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(T_SLOW)
      add_test(NAME ${T_NAME} COMMAND ${T_NAME} ${T_ARGS} --gtest_filter=-*Slow*)
      add_test(NAME ${T_NAME}_slow COMMAND ${T_NAME} ${T_ARGS} --gtest_filter=*Slow*)
      list(APPEND runs ${T_NAME}_slow)
    else()
      add_test(NAME ${T_NAME} COMMAND ${T_NAME} ${T_ARGS})
    endif()
  endif()
  foreach(run ${runs})
    set(tmp ${CMAKE_BINARY_DIR}/test-tmp/${run})
    set_tests_properties(${run} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;TZ=UTC;ZELK_TEST_TMP=${tmp};ZELK_BIN=${CMAKE_BINARY_DIR}/bin;ZELK_LIBRARY_PATH=${CMAKE_BINARY_DIR}/bin;ZELK_SOURCE=${CMAKE_SOURCE_DIR};ZELK_DRIVE_C=;ZELK_DRIVE_D=;DISPLAY=;WAYLAND_DISPLAY="
      TIMEOUT 300)
  endforeach()
  if(T_SLOW)
    set_tests_properties(${T_NAME}_slow PROPERTIES LABELS slow TIMEOUT 1200)
  endif()
endfunction()
