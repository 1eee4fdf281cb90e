# Build helpers shared by the programs, tools, tests and benchmarks of the suite.

set(HANDSET_APPS_DIR ${CMAKE_BINARY_DIR}/apps)

set(HANDSET_PROGRAM_TABLE ${CMAKE_SOURCE_DIR}/tools/launcher/programs.list)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${HANDSET_PROGRAM_TABLE})

# handset_device_path(NAME OUT): where the handset keeps program NAME, from the one program
# table (tools/launcher/programs.list, which the simulated handset links by): a folder ending
# in "/" holds the program and its own files, any other path is the program file itself.
function(handset_device_path name out)
  file(STRINGS ${HANDSET_PROGRAM_TABLE} lines REGEX "^${name}[ \t]")
  if(NOT lines)
    message(FATAL_ERROR "${HANDSET_PROGRAM_TABLE}: no line for ${name}")
  endif()
  string(REGEX REPLACE "^${name}[ \t]+([^ \t]+).*" "\\1" path "${lines}")
  set(${out} ${path} PARENT_SCOPE)
endfunction()

# handset_suite_programs(OUT): the suite's own programs, those of the table's "programs"
# component, in its order.
function(handset_suite_programs out)
  file(STRINGS ${HANDSET_PROGRAM_TABLE} lines REGEX "^[^# \t]+[ \t]+[^ \t]+[ \t]+programs([ \t]|$)")
  set(names)
  foreach(line ${lines})
    string(REGEX REPLACE "[ \t].*" "" name "${line}")
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# handset_add_program(NAME SOURCES... [DATA dir] [PICTURES manifest]): a program, built into
# apps/NAME/NAME with the files of DATA copied and the pictures of the manifest baked beside it. `cmake --install` puts it where the handset keeps it, with its
# files beside it: the suite's own programs (HANDSET_DEVICE_PROGRAMS) by default, the simulated
# handset's stand-ins for the handset's own programs only with `--component simulator`.
function(handset_add_program name)
  cmake_parse_arguments(ARG "" "DATA;PICTURES" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE handset_toolkit ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${HANDSET_APPS_DIR}/${name})
  # Every program is part of what the simulated handset runs (the simulated_handset target).
  set_property(GLOBAL APPEND PROPERTY HANDSET_PROGRAMS ${name})
  if(ARG_DATA)
    handset_copy_data(${name} ${ARG_DATA} ${HANDSET_APPS_DIR}/${name})
  endif()
  set(pictures)
  if(ARG_PICTURES)
    handset_bake_pictures(${ARG_PICTURES} ${HANDSET_APPS_DIR}/${name} pictures)
    add_custom_target(${name}_pictures DEPENDS ${pictures})
    add_dependencies(${name} ${name}_pictures)
  endif()
  set(component simulator EXCLUDE_FROM_ALL)
  if(name IN_LIST HANDSET_DEVICE_PROGRAMS)
    set(component programs)
  endif()
  handset_device_path(${name} path)
  if(path MATCHES "/$")
    install(TARGETS ${name} RUNTIME DESTINATION ${path} COMPONENT ${component})
    if(ARG_DATA)
      install(DIRECTORY ${ARG_DATA}/ DESTINATION ${path} USE_SOURCE_PERMISSIONS COMPONENT ${component})
    endif()
    foreach(picture ${pictures})
      file(RELATIVE_PATH file ${HANDSET_APPS_DIR}/${name} ${picture})
      get_filename_component(folder ${file} DIRECTORY)
      install(FILES ${picture} DESTINATION ${path}/${folder} COMPONENT ${component})
    endforeach()
  else()
    get_filename_component(folder ${path} DIRECTORY)
    install(TARGETS ${name} RUNTIME DESTINATION ${folder} COMPONENT ${component})
  endif()
endfunction()

# handset_copy_data(TARGET SRC DEST): keeps DEST a copy of the files under SRC, refreshed
# whenever one of them changes. A file added, removed or renamed changes its folder's time, which
# configures the build again: the build checks no listing of the folders.
function(handset_copy_data target src dest)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${src} ${src}/*)
  set(files)
  set(folders ${src})
  foreach(entry ${entries})
    if(IS_DIRECTORY ${src}/${entry})
      list(APPEND folders ${src}/${entry})
    else()
      list(APPEND files ${entry})
    endif()
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${folders})
  set(outputs)
  foreach(f ${files})
    add_custom_command(OUTPUT ${dest}/${f}
      COMMAND ${CMAKE_COMMAND} -E copy ${src}/${f} ${dest}/${f}
      DEPENDS ${src}/${f} VERBATIM)
    list(APPEND outputs ${dest}/${f})
  endforeach()
  add_custom_target(${target}_data DEPENDS ${outputs})
  add_dependencies(${target} ${target}_data)
endfunction()

# handset_add_test(NAME SOURCES... [LIBS ...] [XVFB] [LABELS ...]): a Qt Test executable run by
# CTest on a private session bus and Qt's offscreen platform, so tests run in parallel and never
# see a display, in namespaces of its own, so it sees and reaches no process it did not start.
# With XVFB it runs on a virtual X server of its own instead (xcb platform), for tests where
# focus, window placement or real X key events are the point. Labels pick a subset
# (`ctest -L unit`): unit (the default: no process, no screen), process (starts programs or
# children), session (the simulated handset), screen (added with XVFB).
function(handset_add_test name)
  cmake_parse_arguments(ARG "XVFB" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE handset_toolkit handset_scratch Qt6::Test ${ARG_LIBS})
  # The top folder too, for headers two programs name alike ("corvid/catalogue.h").
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    HANDSET_SOURCE_DIR="${CMAKE_SOURCE_DIR}" HANDSET_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(platform offscreen)
  set(virtual_x 0)
  set(command dbus-run-session -- $<TARGET_FILE:${name}>)
  # A cross build's tests run under its emulator (tools/arm/inside says how the kernel starts
  # them), several times slower; HANDSET_TEST_EMULATED tells the test.
  set(emulated 0)
  set(timeout 120)
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    set(emulated 1)
    set(timeout 600)
  endif()
  set(labels ${ARG_LABELS})
  if(ARG_XVFB)
    list(APPEND labels screen)
    set(platform xcb)
    set(virtual_x 1)
    set(command ${CMAKE_SOURCE_DIR}/tests/support/on-virtual-x ${command})
  endif()
  # In PID and mount namespaces of its own: the test's "/proc" holds only what it started.
  set(command ${CMAKE_SOURCE_DIR}/tools/launcher/own-namespaces --name ${name} ${command})
  add_test(NAME ${name} COMMAND ${command})
  # HANDSET_TEST_XVFB=1 tells the test that the X server is its own, so it may send real X
  # events there (never to a person's desktop).
  if(NOT labels)
    set(labels unit)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} LABELS "${labels}"
    ENVIRONMENT "QT_QPA_PLATFORM=${platform};HANDSET_TEST_XVFB=${virtual_x};HANDSET_TEST_EMULATED=${emulated};EZX_ROOT=;HANDSET_TOOLS_DIR=${HANDSET_TOOLS_DIR};HANDSET_APPS_DIR=${HANDSET_APPS_DIR}")
endfunction()

# handset_add_bench(NAME SOURCES... [LIBS ...]): a benchmark, built into bench/NAME and run by
# `./handset bench` (bench/run) on a private session bus; never a test.
function(handset_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE handset_toolkit bench_support ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
