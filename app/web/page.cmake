# The web page (scripts/web.sh): harfriz.js, harfriz.wasm and harfriz.data (the packed assets)
# beside index.html. The assets go in under the folders AppIdentity names for this build, the
# fonts under the paths assets/settings.json gives them.
set(HARFRIZ_WEB_GENERATED "" CACHE PATH "A native build's generated assets (sounds, word list)")
if(NOT EXISTS ${HARFRIZ_WEB_GENERATED}/words.txt OR NOT EXISTS ${HARFRIZ_WEB_GENERATED}/audio/sounds.txt)
  message(FATAL_ERROR "HARFRIZ_WEB_GENERATED (${HARFRIZ_WEB_GENERATED}) has no generated assets")
endif()
file(READ ${CMAKE_SOURCE_DIR}/assets/settings.json WEB_SETTINGS)
string(JSON WEB_FONT GET ${WEB_SETTINGS} render.font)
string(JSON WEB_FALLBACK_FONT GET ${WEB_SETTINGS} render.fallbackFont)

add_executable(harfriz ${CMAKE_SOURCE_DIR}/app/main.cpp)
target_include_directories(harfriz PRIVATE ${CMAKE_SOURCE_DIR}/app)
target_link_libraries(harfriz PRIVATE harfriz_game harfriz_options harfriz_engine_sdl)
# SHELL: keeps each option with its file (CMake folds repeated link options into one).
set(WEB_PACKED
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${HARFRIZ_WEB_GENERATED}@/generated"
  "SHELL:--preload-file ${WEB_FONT}@${WEB_FONT}"
  "SHELL:--preload-file ${WEB_FALLBACK_FONT}@${WEB_FALLBACK_FONT}")
target_link_options(harfriz PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sMAX_WEBGL_VERSION=1
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_engine_web_storage_failed']"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/pre.js"
  ${WEB_PACKED})
set_target_properties(harfriz PROPERTIES SUFFIX ".js" LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/app/web/pre.js;${CMAKE_SOURCE_DIR}/assets/settings.json")
add_custom_command(TARGET harfriz POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/app/web/index.html $<TARGET_FILE_DIR:harfriz>/index.html)
