# Dictionary word list, generated at build time from Debian's Persian myspell list.
set(HARFRIZ_DICT_SOURCE /usr/share/hunspell/fa.dic CACHE FILEPATH "Persian hunspell/myspell word list")
if(NOT EXISTS ${HARFRIZ_DICT_SOURCE})
  message(FATAL_ERROR "Persian word list ${HARFRIZ_DICT_SOURCE} not found: install the Debian package myspell-fa "
                      "(apt-get install myspell-fa) or set HARFRIZ_DICT_SOURCE.")
endif()

add_custom_command(
  OUTPUT ${HARFRIZ_GEN_DIR}/words.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${HARFRIZ_GEN_DIR}
  COMMAND dictbuild ${HARFRIZ_DICT_SOURCE} ${HARFRIZ_GEN_DIR}/words.txt
  DEPENDS dictbuild ${HARFRIZ_DICT_SOURCE}
  COMMENT "Building the dictionary word list"
  VERBATIM)
add_custom_target(dictbuild_assets DEPENDS ${HARFRIZ_GEN_DIR}/words.txt)

if(NOT TARGET harfriz_assets)
  add_custom_target(harfriz_assets ALL)
endif()
add_dependencies(harfriz_assets dictbuild_assets)
