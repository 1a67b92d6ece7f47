# tralvio_module(<name> SOURCES <files...> DEPS <targets...>)
# One static library per folder; the executable links every module registered here.
function(tralvio_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY TRALVIO_MODULES ${name})
endfunction()

# tralvio_test(<name> SOURCES <files...> DEPS <targets...>)
# One GoogleTest executable per test folder; every case runs in its own process.
function(tralvio_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE tv_testsupport ${T_DEPS})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
