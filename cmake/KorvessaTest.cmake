# korvessa_add_qt_test(<name> SOURCES <files...> [LIBS <targets...>]
#                      [TIMEOUT <seconds>] [ENV <VAR=value...>]
#                      [LOCKS <resources...>])
#
# Builds one Qt Test program and registers it with CTest. Every test runs
# offscreen with its own HOME and XDG_CONFIG_HOME inside the build tree and
# a fixed time zone, so no test sees the developer's files or another test's.
# Tests that share a lock never run at the same time.
function(korvessa_add_qt_test name)
  cmake_parse_arguments(KT "" "TIMEOUT" "SOURCES;LIBS;ENV;LOCKS" ${ARGN})
  if(NOT KT_TIMEOUT)
    set(KT_TIMEOUT 120)
  endif()
  add_executable(${name} ${KT_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  target_link_libraries(${name} PRIVATE Qt5::Test ${KT_LIBS})
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  file(MAKE_DIRECTORY ${home}/.config)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${KT_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/.config;TZ=UTC;LC_ALL=C.UTF-8;KORVESSA_BIN_DIR=${KORVESSA_BIN_DIR};KORVESSA_SOURCE_DIR=${CMAKE_SOURCE_DIR};${KT_ENV}")
  if(KT_LOCKS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${KT_LOCKS}")
  endif()
endfunction()

# korvessa_add_bench(<name> SOURCES <files...> [LIBS <targets...>])
# Benchmarks are plain programs that print their timings beside a limit or a
# peer; they are built with everything else but never run by CTest.
function(korvessa_add_bench name)
  cmake_parse_arguments(KB "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${KB_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${KB_LIBS})
  # Benches that start the program's application object find its style and
  # icon resources, plug-ins, translations and the image processor's
  # parameters beside them, as the program does beside itself.
  get_property(params GLOBAL PROPERTY LUMIVOR_PARAM_FILE_NAME)
  foreach(entry rcc plugins translations ${params})
    if(NOT EXISTS ${CMAKE_BINARY_DIR}/bench/${entry} AND NOT IS_SYMLINK ${CMAKE_BINARY_DIR}/bench/${entry})
      file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
      file(CREATE_LINK ${KORVESSA_BIN_DIR}/${entry} ${CMAKE_BINARY_DIR}/bench/${entry} SYMBOLIC)
    endif()
  endforeach()
endfunction()
