# Copies our art (assets/images, assets/sounds) and the packaged typefaces into the build's asset
# folder, so the app runs from its own assets. Fonts are located at configure time. Each SVG is
# also rasterised here, at the size the asset table gives it, into a pixel pack "<name>.px" that
# the app loads instead (an SVG of a full page takes a fifth of a second to draw, its pack a
# tenth of that to inflate); the SVG stays the source.
find_file(RESUMARO_FONT_REGULAR Lato-Regular.ttf PATHS /usr/share/fonts/truetype/lato REQUIRED)
find_file(RESUMARO_FONT_BOLD Lato-Bold.ttf PATHS /usr/share/fonts/truetype/lato REQUIRED)
find_file(RESUMARO_ICON_FONT MaterialIcons-Regular.ttf
  PATHS /usr/share/fonts/truetype/material-design-icons-iconfont REQUIRED)
find_file(RESUMARO_ICON_FONT2 materialdesignicons-webfont.ttf
  PATHS /usr/share/fonts/truetype/materialdesignicons-webfont REQUIRED)

# The fallback faces of the font chain (src/text/font_chain.h), copied under their own names.
set(RESUMARO_CHAIN_FONTS
  NotoColorEmoji.ttf
  NotoSans-Bold.ttf
  NotoSans-Regular.ttf
  NotoSansArabic-Bold.ttf
  NotoSansArabic-Regular.ttf
  NotoSansArmenian-Bold.ttf
  NotoSansArmenian-Regular.ttf
  NotoSansBengali-Bold.ttf
  NotoSansBengali-Regular.ttf
  NotoSansCJK-Bold.ttc
  NotoSansCJK-Regular.ttc
  NotoSansCherokee-Bold.ttf
  NotoSansCherokee-Regular.ttf
  NotoSansDevanagari-Bold.ttf
  NotoSansDevanagari-Regular.ttf
  NotoSansEthiopic-Bold.ttf
  NotoSansEthiopic-Regular.ttf
  NotoSansGeorgian-Bold.ttf
  NotoSansGeorgian-Regular.ttf
  NotoSansGujarati-Bold.ttf
  NotoSansGujarati-Regular.ttf
  NotoSansGurmukhi-Bold.ttf
  NotoSansGurmukhi-Regular.ttf
  NotoSansHebrew-Bold.ttf
  NotoSansHebrew-Regular.ttf
  NotoSansKannada-Bold.ttf
  NotoSansKannada-Regular.ttf
  NotoSansKhmer-Bold.ttf
  NotoSansKhmer-Regular.ttf
  NotoSansLao-Bold.ttf
  NotoSansLao-Regular.ttf
  NotoSansMalayalam-Bold.ttf
  NotoSansMalayalam-Regular.ttf
  NotoSansMath-Regular.ttf
  NotoSansMongolian-Regular.ttf
  NotoSansMyanmar-Bold.ttf
  NotoSansMyanmar-Regular.ttf
  NotoSansOriya-Bold.ttf
  NotoSansOriya-Regular.ttf
  NotoSansSinhala-Bold.ttf
  NotoSansSinhala-Regular.ttf
  NotoSansSymbols-Bold.ttf
  NotoSansSymbols-Regular.ttf
  NotoSansSymbols2-Regular.ttf
  NotoSansSyriac-Regular.ttf
  NotoSansTamil-Bold.ttf
  NotoSansTamil-Regular.ttf
  NotoSansTelugu-Bold.ttf
  NotoSansTelugu-Regular.ttf
  NotoSansThaana-Bold.ttf
  NotoSansThaana-Regular.ttf
  NotoSansThai-Bold.ttf
  NotoSansThai-Regular.ttf
)
set(RESUMARO_CHAIN_FONT_PAIRS)
foreach(name ${RESUMARO_CHAIN_FONTS})
  string(MAKE_C_IDENTIFIER ${name} var)
  find_file(RESUMARO_FONT_${var} ${name}
    PATHS /usr/share/fonts/truetype/noto /usr/share/fonts/opentype/noto NO_DEFAULT_PATH REQUIRED)
  list(APPEND RESUMARO_CHAIN_FONT_PAIRS "${RESUMARO_FONT_${var}}|${name}")
endforeach()

# The SVGs the app loads as pixel packs: those the asset table lists as SVG art (other SVGs, such
# as the window icon, are copied only). Editing the table configures the build again.
set(RESUMARO_ASSET_TABLE ${CMAKE_SOURCE_DIR}/src/base/asset_table.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${RESUMARO_ASSET_TABLE})
file(STRINGS ${RESUMARO_ASSET_TABLE} svg_rows REGEX "AssetKind::Svg, \"[^\"]+\\.svg\"")
set(RESUMARO_PACKED_SVGS)
foreach(row ${svg_rows})
  string(REGEX MATCH "AssetKind::Svg, \"([^\"]+\\.svg)\"" found "${row}")
  list(APPEND RESUMARO_PACKED_SVGS ${CMAKE_MATCH_1})
endforeach()

file(GLOB_RECURSE RESUMARO_ART CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/images/* ${CMAKE_SOURCE_DIR}/assets/sounds/*)
set(outputs)
foreach(f ${RESUMARO_ART})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets ${f})
  set(out ${RESUMARO_ASSET_DIR}/${rel})
  add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${out}
    DEPENDS ${f} VERBATIM)
  list(APPEND outputs ${out})
  get_filename_component(name ${f} NAME)
  if(name IN_LIST RESUMARO_PACKED_SVGS)
    string(REGEX REPLACE "\\.svg$" ".px" packed ${out})
    add_custom_command(OUTPUT ${packed}
      COMMAND resumaro-rasterise ${f} ${packed}
      DEPENDS ${f} resumaro-rasterise
      COMMENT "Rasterising ${rel}"
      VERBATIM)
    list(APPEND outputs ${packed})
  endif()
endforeach()
foreach(pair "${RESUMARO_FONT_REGULAR};regular.ttf" "${RESUMARO_FONT_BOLD};bold.ttf"
             "${RESUMARO_ICON_FONT};icons.ttf" "${RESUMARO_ICON_FONT2};icons2.ttf"
             ${RESUMARO_CHAIN_FONT_PAIRS})
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 src)
  list(GET pair 1 name)
  set(out ${RESUMARO_ASSET_DIR}/fonts/${name})
  add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${out}
    DEPENDS ${src} VERBATIM)
  list(APPEND outputs ${out})
endforeach()
# The sample CV's photo, drawn in code, kept as a pixel pack for the render tool's sample mode.
set(out ${RESUMARO_ASSET_DIR}/images/sample_photo.px)
add_custom_command(OUTPUT ${out}
  COMMAND resumaro-sample-photo ${out}
  DEPENDS resumaro-sample-photo
  COMMENT "Packing the sample photo"
  VERBATIM)
list(APPEND outputs ${out})
add_custom_target(resumaro_assets ALL DEPENDS ${outputs})
