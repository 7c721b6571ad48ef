# Sound effects and music loops, synthesised at build time by tools/sfxgen.
add_custom_command(
  OUTPUT ${HARFRIZ_GEN_DIR}/audio/sounds.txt
  COMMAND sfxgen ${HARFRIZ_GEN_DIR}/audio
  DEPENDS sfxgen
  COMMENT "Generating sound effects and music"
  VERBATIM)
add_custom_target(sfxgen_assets DEPENDS ${HARFRIZ_GEN_DIR}/audio/sounds.txt)

if(NOT TARGET harfriz_assets)
  add_custom_target(harfriz_assets ALL)
endif()
add_dependencies(harfriz_assets sfxgen_assets)
