# Helpers that keep every folder's CMakeLists.txt a few lines long: a folder's sources are
# found by globbing, so adding a file needs no edit here.

# The precompiled header (Win32 and standard headers) is built once and shared by every target.
add_library(efir_pch STATIC ${PROJECT_SOURCE_DIR}/framework/pch.cpp)
target_include_directories(efir_pch PUBLIC ${PROJECT_SOURCE_DIR})
target_precompile_headers(efir_pch PRIVATE ${PROJECT_SOURCE_DIR}/framework/pch.h)

function(efir_use_pch target)
  target_precompile_headers(${target} REUSE_FROM efir_pch)
endfunction()

# Unity build, per target that asks for it (UNITY in efir_library and efir_tests): its files
# are compiled a few at a time as one unit, which loads the precompiled header and parses the
# project's headers once for all of them instead of once a file. The files of one batch share
# one translation unit: two of them must not define the same name in an anonymous namespace,
# nor a `using` leak from one into the next. EFIR_UNITY=OFF compiles every file alone (to see
# that each includes what it uses).
option(EFIR_UNITY "compile the files of the targets that allow it a few at a time" ON)
function(efir_unity target)
  if(EFIR_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # The batch's files are included into one unit, so the compiler takes a test fixture in an
    # anonymous namespace, used by a test class of the same file, for a header's type leaking
    # out: a warning about nothing.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# efir_library(NAME [GROUPS folder...] [DEPS lib...] [UNITY]): a static library of the *.cpp files in
# the current folder, or in each of its GROUPS subfolders when it has them. GROUPS are listed
# from the lowest to the highest: a file includes headers of its own group and the groups
# before it, never of one after it (tools/check_layers.py holds every library to that).
# UNITY: a unity build (see efir_unity).
function(efir_library name)
  cmake_parse_arguments(arg "UNITY" "" "GROUPS;DEPS" ${ARGN})
  set(folders ${CMAKE_CURRENT_SOURCE_DIR})
  if(arg_GROUPS)
    list(TRANSFORM arg_GROUPS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE folders)
  endif()
  set(patterns)
  foreach(folder IN LISTS folders)
    list(APPEND patterns ${folder}/*.cpp ${folder}/*.rc)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(NOT sources)
    # A subsystem not built yet: it links, so its users need no change when it grows.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${arg_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${arg_DEPS})
  efir_use_pch(${name})
  if(arg_UNITY)
    efir_unity(${name})
  endif()
endfunction()

# efir_program(NAME SOURCES... DEPS lib...): a GUI program.
function(efir_program name)
  cmake_parse_arguments(arg "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} WIN32 ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_DEPS})
  efir_use_pch(${name})
endfunction()

# efir_tests(NAME DEPS lib... [FIXTURES name...] [ENV VAR=value...] [DIR folder] [UNITY]
#            [PARTS part: Suite... part: Suite...]): one test executable of the *.cpp files in the
# current folder's tests/ folder (or DIR), registered as one ctest test: one Wine start per
# executable. Tests run in build/testrun/NAME and find the sources and the build through
# EFIR_SOURCE_DIR and EFIR_BUILD_DIR (and the ENV given).
# PARTS: an executable whose tests together would take too long for one ctest entry is still
# built and linked once, and registered as several entries instead: NAME.part for each part,
# over the gtest suites it names (up to the next "name:"), and NAME.others over every suite no
# part names. So a new test of a named suite runs in that suite's part, a new suite in
# NAME.others, and none runs twice: a suite named by two parts stops the configure.
function(efir_tests name)
  cmake_parse_arguments(arg "UNITY" "DIR" "DEPS;FIXTURES;ENV;PARTS" ${ARGN})
  if(NOT arg_DIR)
    set(arg_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${arg_DIR}/*.cpp)
  if(NOT sources OR NOT EFIR_TESTS)
    return()
  endif()
  add_executable(${name} ${sources})
  add_dependencies(${name} efir_fixtures)
  target_link_libraries(${name} PRIVATE efir_testsupport ${arg_DEPS} GTest::gmock GTest::gtest)
  efir_use_pch(${name})
  if(arg_UNITY)
    efir_unity(${name})
  endif()
  if(NOT arg_PARTS)
    efir_test_entry(${name} ${name} "" "${arg_FIXTURES}" "${arg_ENV}")
    return()
  endif()
  # Each part's suites as a gtest filter: a suite's plain tests, and its parameterised ones
  # (Instance/Suite.Test).
  set(part)
  set(named)
  set(others)
  foreach(word IN LISTS arg_PARTS)
    if(word MATCHES "^(.+):$")
      set(part ${CMAKE_MATCH_1})
      list(APPEND parts ${part})
      continue()
    endif()
    if(NOT part)
      message(FATAL_ERROR "${name}: PARTS begins with a part's name and a colon, not '${word}'")
    endif()
    if(word IN_LIST named)
      message(FATAL_ERROR "${name}: the suite ${word} is named by two parts")
    endif()
    list(APPEND named ${word})
    list(APPEND filter_${part} "${word}.*" "*/${word}.*")
    list(APPEND others "${word}.*" "*/${word}.*")
  endforeach()
  foreach(part IN LISTS parts)
    list(JOIN filter_${part} ":" filter)
    efir_test_entry(${name} ${name}.${part} "${filter}" "${arg_FIXTURES}" "${arg_ENV}")
  endforeach()
  list(JOIN others ":" filter)
  efir_test_entry(${name} ${name}.others "-${filter}" "${arg_FIXTURES}" "${arg_ENV}")
endfunction()

# One ctest entry running the test executable `exe` over the gtest `filter` (all when empty),
# in its own folder under build/testrun.
function(efir_test_entry exe entry filter fixtures env)
  set(dir ${CMAKE_BINARY_DIR}/testrun/${entry})
  file(MAKE_DIRECTORY ${dir})
  set(command ${exe})
  if(filter)
    list(APPEND command --gtest_filter=${filter})
  endif()
  add_test(NAME ${entry} COMMAND ${command} WORKING_DIRECTORY ${dir})
  list(PREPEND env EFIR_SOURCE_DIR=${PROJECT_SOURCE_DIR} EFIR_BUILD_DIR=${CMAKE_BINARY_DIR}
    EFIR_HTTP_PORT=${EFIR_HTTP_PORT} EFIR_STREAM_PORT=${EFIR_STREAM_PORT})
  set_tests_properties(${entry} PROPERTIES TIMEOUT 600 ENVIRONMENT "${env}")
  if(fixtures)
    set_tests_properties(${entry} PROPERTIES FIXTURES_REQUIRED "${fixtures}")
  endif()
endfunction()

# efir_delay_loaded(dll...): for each of these system DLLs a target delay::<dll>, linked in
# its place, with which the DLL loads at the program's first call into it instead of at its
# start. Its import library is made here from the toolchain's own.
function(efir_delay_loaded)
  set(dir ${CMAKE_BINARY_DIR}/delay_loaded)
  file(MAKE_DIRECTORY ${dir})
  foreach(dll IN LISTS ARGN)
    find_library(EFIR_IMPORT_${dll} NAMES lib${dll}.a REQUIRED)
    execute_process(COMMAND ${CMAKE_NM} ${EFIR_IMPORT_${dll}} OUTPUT_VARIABLE symbols
                    COMMAND_ERROR_IS_FATAL ANY)
    # The 32-bit names carry the C prefix "_" and their argument size ("@8"), which dlltool
    # keeps in the program's symbol and drops (-k) from the name it asks the DLL for.
    set(prefix "__imp_")
    set(kill)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      set(prefix "__imp__")
      set(kill -k)
    endif()
    string(REGEX MATCHALL " I ${prefix}[^\n]+" imports "${symbols}")
    list(TRANSFORM imports REPLACE " I ${prefix}" "")
    list(REMOVE_DUPLICATES imports)
    list(JOIN imports "\n" exports)
    file(WRITE ${dir}/${dll}.def "LIBRARY ${dll}.dll\nEXPORTS\n${exports}\n")
    execute_process(COMMAND ${CMAKE_DLLTOOL} ${kill} -d ${dir}/${dll}.def -D ${dll}.dll
                            -y ${dir}/lib${dll}_delay.a COMMAND_ERROR_IS_FATAL ANY)
    add_library(delay::${dll} STATIC IMPORTED GLOBAL)
    set_target_properties(delay::${dll} PROPERTIES IMPORTED_LOCATION ${dir}/lib${dll}_delay.a)
  endforeach()
endfunction()
