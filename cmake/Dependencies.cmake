# Every third-party library, found as on Debian 12. Only ws_backends links ws_thirdparty, so the
# headers of these libraries cannot leak into the engine or the game.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
find_package(fmt 9 REQUIRED CONFIG)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)

find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(RECAST_${lib}_LIB ${lib} REQUIRED)
endforeach()
add_library(ws_recast INTERFACE)
target_include_directories(ws_recast INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(ws_recast INTERFACE ${RECAST_DetourCrowd_LIB} ${RECAST_Detour_LIB} ${RECAST_Recast_LIB})

find_package(box2d 2.4 REQUIRED CONFIG)
find_package(OpenAL REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL 3 REQUIRED)

find_path(MCRYPT_INCLUDE_DIR mcrypt.h REQUIRED)
find_library(MCRYPT_LIBRARY mcrypt REQUIRED)
add_library(ws_mcrypt INTERFACE)
target_include_directories(ws_mcrypt INTERFACE ${MCRYPT_INCLUDE_DIR})
target_link_libraries(ws_mcrypt INTERFACE ${MCRYPT_LIBRARY})

find_file(DEJAVU_SANS DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)

add_library(ws_thirdparty INTERFACE)
target_link_libraries(ws_thirdparty INTERFACE
  PkgConfig::BULLET PkgConfig::STB PkgConfig::PNG PkgConfig::TURBOJPEG ws_recast box2d::box2d OpenAL::OpenAL SDL2::SDL2
  SQLite::SQLite3 OpenSSL::Crypto ws_mcrypt nlohmann_json::nlohmann_json Threads::Threads ${CMAKE_DL_LIBS})
