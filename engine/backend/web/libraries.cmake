# The libraries of the web build, from scripts/web-libs.sh's prefix, under the names the native
# build finds them by, so the rest of CMakeLists.txt reads the same for both.
set(HARFRIZ_WEB_PREFIX "${CMAKE_SOURCE_DIR}/.cache/web-libs/prefix" CACHE PATH "Prefix of the WebAssembly libraries")
if(NOT EXISTS ${HARFRIZ_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "${HARFRIZ_WEB_PREFIX} has no web libraries: run scripts/web-libs.sh")
endif()
set(WEB_INCLUDE ${HARFRIZ_WEB_PREFIX}/include)
set(WEB_LIB ${HARFRIZ_WEB_PREFIX}/lib)

# Nettle's digests and Base64 stand in for OpenSSL's libcrypto (engine/platform/Hash.cpp).
add_library(web::nettle INTERFACE IMPORTED)
target_include_directories(web::nettle INTERFACE ${WEB_INCLUDE})
target_link_libraries(web::nettle INTERFACE ${WEB_LIB}/libnettle.a)
# FriBidi, under the name pkg-config gives it natively (src/presentation/FarsiBidi.cpp).
add_library(PkgConfig::FRIBIDI INTERFACE IMPORTED)
target_include_directories(PkgConfig::FRIBIDI INTERFACE ${WEB_INCLUDE}/fribidi)
target_link_libraries(PkgConfig::FRIBIDI INTERFACE ${WEB_LIB}/libfribidi.a)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${WEB_INCLUDE})
# SDL2, SDL2_ttf, SDL2_image and FreeType in one, as pkg-config gives them natively. SDL's own
# WAV reader stands in for libsndfile (engine/backend/web/SdlSoundFile.cpp).
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${WEB_INCLUDE} ${WEB_INCLUDE}/SDL2 ${WEB_INCLUDE}/freetype2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${WEB_LIB}/libSDL2_ttf.a ${WEB_LIB}/libSDL2_image.a
  ${WEB_LIB}/libfreetype.a ${WEB_LIB}/libSDL2.a)
# Emscripten's own OpenAL, on the browser's Web Audio.
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::OPENAL INTERFACE -lopenal)
