# Copies our art (assets/images, assets/sounds) and the packaged typefaces into the build's asset
# folder, so the app runs from its own assets. Fonts are located at configure time.
find_file(RESUMARO_FONT_REGULAR Lato-Regular.ttf PATHS /usr/share/fonts/truetype/lato REQUIRED)
find_file(RESUMARO_FONT_BOLD Lato-Bold.ttf PATHS /usr/share/fonts/truetype/lato REQUIRED)
find_file(RESUMARO_ICON_FONT MaterialIcons-Regular.ttf
  PATHS /usr/share/fonts/truetype/material-design-icons-iconfont REQUIRED)
find_file(RESUMARO_ICON_FONT2 materialdesignicons-webfont.ttf
  PATHS /usr/share/fonts/truetype/materialdesignicons-webfont REQUIRED)

file(GLOB_RECURSE RESUMARO_ART CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/images/* ${CMAKE_SOURCE_DIR}/assets/sounds/*)
set(outputs)
foreach(f ${RESUMARO_ART})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets ${f})
  set(out ${RESUMARO_ASSET_DIR}/${rel})
  add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${out}
    DEPENDS ${f} VERBATIM)
  list(APPEND outputs ${out})
endforeach()
foreach(pair "${RESUMARO_FONT_REGULAR};regular.ttf" "${RESUMARO_FONT_BOLD};bold.ttf"
             "${RESUMARO_ICON_FONT};icons.ttf" "${RESUMARO_ICON_FONT2};icons2.ttf")
  list(GET pair 0 src)
  list(GET pair 1 name)
  set(out ${RESUMARO_ASSET_DIR}/fonts/${name})
  add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${out}
    DEPENDS ${src} VERBATIM)
  list(APPEND outputs ${out})
endforeach()
add_custom_target(resumaro_assets ALL DEPENDS ${outputs})
