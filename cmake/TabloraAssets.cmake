# Packaged assets next to the binary: the committed ones, the key resource, the fonts. Also used by the
# host-tools build that feeds the browser build (TABLORA_HOST_TOOLS_ONLY).
file(GLOB_RECURSE ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(ASSET_STAMP ${CMAKE_BINARY_DIR}/assets.stamp)
set(DEJAVU_DIR /usr/share/fonts/truetype/dejavu)
add_custom_command(OUTPUT ${ASSET_STAMP}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${TABLORA_ASSET_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${TABLORA_KEY_FILE} ${TABLORA_ASSET_DIR}/kinfo.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${TABLORA_STORE_PRODUCTS_FILE} ${TABLORA_ASSET_DIR}/store/products.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TABLORA_ASSET_DIR}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${DEJAVU_DIR}/DejaVuSans.ttf ${DEJAVU_DIR}/DejaVuSans-Bold.ttf
          ${TABLORA_ASSET_DIR}/fonts/
  COMMAND ${CMAKE_COMMAND} -E copy ${TABLORA_FALLBACK_FONT} ${TABLORA_ASSET_DIR}/fonts/fallback.ttf
  COMMAND ${CMAKE_COMMAND} -E copy ${TABLORA_FALLBACK_FONT_BOLD} ${TABLORA_ASSET_DIR}/fonts/fallback-Bold.ttf
  COMMAND ${CMAKE_COMMAND} -E touch ${ASSET_STAMP}
  DEPENDS ${ASSET_FILES} ${TABLORA_KEY_FILE} ${TABLORA_STORE_PRODUCTS_FILE}
  COMMENT "Packaging assets")
add_custom_target(tablora_assets ALL DEPENDS ${ASSET_STAMP})
