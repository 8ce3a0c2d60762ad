# qs_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One QtTest executable per test file, registered with CTest. Every test runs
# on the offscreen platform, so none needs a display, and with the user's
# configuration and data folders in the build tree, so none touches the
# user's own (the editor records where it ran from).
function(qs_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE QS_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
  add_test(NAME ${name} COMMAND ${name})
  set(xdg ${CMAKE_BINARY_DIR}/tests/xdg)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${xdg}/config;XDG_DATA_HOME=${xdg}/data")
endfunction()
