# Shared compile settings for every target of the project.
add_library(zv_settings INTERFACE)
target_compile_options(zv_settings INTERFACE -Wall -Wextra)
if(ZV_WERROR)
  target_compile_options(zv_settings INTERFACE -Werror)
endif()
# GCC 12 at -O3 takes the standard library's own copy inside "text" + std::string for an
# overlapping memcpy (fixed in GCC 13); the warning says nothing about our code there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(zv_settings INTERFACE -Wno-restrict)
endif()
if(ZV_SANITIZE)
  target_compile_options(zv_settings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                               -fno-sanitize-recover=undefined)
  target_link_options(zv_settings INTERFACE -fsanitize=address,undefined)
  # GCC 12 reports uninitialised reads inside the standard library (std::regex, std::function)
  # that only its sanitizer instrumentation makes it see; the release build keeps the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(zv_settings INTERFACE -Wno-maybe-uninitialized)
  endif()
endif()
target_include_directories(zv_settings INTERFACE ${ZV_ROOT})

# Stricter warnings, on every target of the engine, the game, the tools, the tests and the
# benchmarks (the root CMakeLists.txt puts them on each target of those folders); the
# simulated Android side does not take them yet.
set(ZV_STRICT_WARNINGS -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast)

# zv_library(<target> [DEPS <public targets>...] [PRIVATE_DEPS <targets>...])
# One library per folder, made of every .cpp in that folder and its subfolders (which
# group the sources by concept); a subfolder with a CMakeLists.txt of its own is a target
# of its own, and its sources stay out.
function(zv_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file IN LISTS nested)
    get_filename_component(sub ${list_file} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${sub}/")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC zv_settings ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE zv_settings ${ARG_DEPS})
  endif()
endfunction()

# zv_test(<program> LABEL <label> LINKS <targets>... [SOURCES <files>...])
# One GoogleTest program; without SOURCES, every *Test.cpp of the folder.
# Each test case becomes a CTest test carrying the label and a bound of one minute: a test
# that hangs fails on its own instead of holding up the run.
function(zv_test name)
  cmake_parse_arguments(ARG "" "LABEL" "LINKS;SOURCES" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zv_settings ${ARG_LINKS} zv_testsupport zv_testmain GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE ZV_SOURCE_DIR="${ZV_ROOT}"
                                             ZV_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 60
                       ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()

# zv_bench(<program> LINKS <targets>... SOURCES <files>...)
function(zv_bench name)
  cmake_parse_arguments(ARG "" "" "LINKS;SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zv_settings ${ARG_LINKS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE ZV_SOURCE_DIR="${ZV_ROOT}")
endfunction()
