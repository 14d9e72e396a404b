# The template chooser's thumbnails spr_item_1 ... spr_item_10: each template drawn from the sample
# CV by the render tool and scaled to 480 pixels wide, written into the build's asset folder.
# They are rebuilt whenever the tool (the renderer and the layouts) or the page art changes, so
# they never fall behind the templates; nothing rendered is kept in the source tree.
if(NOT TARGET resumaro-render)
  message(FATAL_ERROR "the carousel thumbnails need the render tool (tools/resumaro_render.cpp)")
endif()

set(RESUMARO_THUMBNAIL_WIDTH 480)
# Page art the tool reads: the backgrounds and level indicators (not the screens' own art).
file(GLOB RESUMARO_PAGE_ART CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/images/*.svg)
list(FILTER RESUMARO_PAGE_ART EXCLUDE REGEX "/(car|prev|home|dlg|title|logo|pen)[^/]*$")

set(thumbnails)
foreach(n RANGE 1 10)
  set(out ${RESUMARO_ASSET_DIR}/images/spr_item_${n}.png)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
            $<TARGET_FILE:resumaro-render> --sample --template ${n}
            --width ${RESUMARO_THUMBNAIL_WIDTH} --out ${out}
    DEPENDS resumaro-render resumaro_assets ${RESUMARO_PAGE_ART}
    COMMENT "Rendering carousel thumbnail spr_item_${n}.png"
    VERBATIM)
  list(APPEND thumbnails ${out})
endforeach()
add_custom_target(resumaro_thumbnails ALL DEPENDS ${thumbnails})
add_dependencies(resumaro resumaro_thumbnails)
add_dependencies(resumaro_tests resumaro_thumbnails)
