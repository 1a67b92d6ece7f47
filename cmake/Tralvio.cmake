# tralvio_module(<name> [SOURCES <files...>] [GLOB <dirs...>] DEPS <targets...>)
# One static library per folder; the executable links every module registered
# here. GLOB takes every .cpp/.h of the named folders (relative to the caller).
function(tralvio_module name)
  cmake_parse_arguments(M "" "" "SOURCES;GLOB;DEPS" ${ARGN})
  set(srcs ${M_SOURCES})
  foreach(dir IN LISTS M_GLOB)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND srcs ${found})
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY TRALVIO_MODULES ${name})
endfunction()

# tralvio_test(<name> [SOURCES <files...>] [GLOB <dirs...>] DEPS <targets...>)
# One GoogleTest executable per test folder; every case runs in its own process.
# A case's time-out is the only bound on its time: waits inside the tests are
# far longer than any loaded machine needs (tests/support/widgets.h).
function(tralvio_test name)
  cmake_parse_arguments(T "" "" "SOURCES;GLOB;DEPS" ${ARGN})
  set(srcs ${T_SOURCES})
  foreach(dir IN LISTS T_GLOB)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE tv_testsupport ${T_DEPS})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 600
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 1800)
endfunction()
