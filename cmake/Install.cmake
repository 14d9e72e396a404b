# What `cmake --install` puts where (GNU install folders), the desktop's menu entry, icons and
# metainfo, the tools' manual pages, and the Debian package (cpack -G DEB). The programs find
# their data and the PDF module relative to bin/ (the paths are set in the top CMakeLists.txt).
# Fonts are not installed: the installed app uses the system's (the package depends on them).
set(RESUMARO_APP_ID org.resumaro.Resumaro)

install(TARGETS resumaro resumaro-render resumaro-cv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS resumaro_pdf_module LIBRARY DESTINATION ${RESUMARO_INSTALL_MODULEDIR})
# Our art (with its pixel packs and the carousel thumbnails) and sounds, as the build made them.
install(DIRECTORY ${RESUMARO_ASSET_DIR}/images ${RESUMARO_ASSET_DIR}/sounds
  DESTINATION ${RESUMARO_INSTALL_DATADIR})

# The app icon for the icon theme: the SVG, and PNGs drawn from it by our own rasteriser.
set(RESUMARO_ICON_SVG ${CMAKE_SOURCE_DIR}/assets/images/app_icon.svg)
set(RESUMARO_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(icons)
foreach(size 48 128 256)
  set(out ${RESUMARO_ICON_DIR}/${size}x${size}/${RESUMARO_APP_ID}.png)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${RESUMARO_ICON_DIR}/${size}x${size}
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy
            $<TARGET_FILE:resumaro-rasterise> ${RESUMARO_ICON_SVG} ${out} ${size}
    DEPENDS ${RESUMARO_ICON_SVG} resumaro-rasterise
    COMMENT "Drawing the ${size} px app icon"
    VERBATIM)
  list(APPEND icons ${out})
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(resumaro_icons ALL DEPENDS ${icons})
install(FILES ${RESUMARO_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${RESUMARO_APP_ID}.svg)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/${RESUMARO_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${RESUMARO_APP_ID}.metainfo.xml
  ${CMAKE_BINARY_DIR}/${RESUMARO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${RESUMARO_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/docs/man/resumaro-render.1 ${CMAKE_SOURCE_DIR}/docs/man/resumaro-cv.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# ---- the Debian package ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME resumaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Resumaro developers <developers@resumaro.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "write a CV and turn it into a finished A4 page")
set(CPACK_PACKAGE_DESCRIPTION "Resumaro guides you through writing a CV and draws it in one of \
ten templates as an A4 page, exported as a 300 dpi picture. Its tools draw a CV as a PNG or a PDF \
and carry CVs to and from JSON Resume files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the programs link are found by dpkg-shlibdeps; named here are those loaded by
# name at run time (SDL_image) and the fonts the app draws with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libsdl2-image-2.0-0, fontconfig, fonts-lato, fonts-noto-core, fonts-noto-cjk, fonts-noto-color-emoji, fonts-material-design-icons-iconfont, fonts-materialdesignicons-webfont")
include(CPack)
