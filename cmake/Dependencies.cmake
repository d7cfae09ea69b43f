# Everything comes from Debian packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(pugixml CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)

# tweeny is header-only and ships no CMake package.
find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
add_library(zv_tweeny INTERFACE)
target_include_directories(zv_tweeny SYSTEM INTERFACE ${TWEENY_INCLUDE_DIR})

if(ZV_BUILD_TESTS)
  find_package(GTest CONFIG REQUIRED)
  # Debian builds cpp-httplib as a library with TLS and compression on; its
  # pkg-config entry carries the library and the matching defines.
  pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  add_library(zv_httplib INTERFACE)
  target_link_libraries(zv_httplib INTERFACE PkgConfig::CPP_HTTPLIB OpenSSL::SSL OpenSSL::Crypto Threads::Threads)
endif()
if(ZV_BUILD_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
