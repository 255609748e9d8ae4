# The game's fonts are baked from a freely licensed bold face when the project builds, into the
# data folder of the build (data/fonts/...), from the list in Content/gui/fonts/fonts.json.
set(dt_font_face /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf CACHE FILEPATH
    "TrueType face the game's bitmap and fixed fonts are rasterised from")
set(dt_font_list ${CMAKE_SOURCE_DIR}/Content/gui/fonts/fonts.json)
set(dt_font_output ${CMAKE_BINARY_DIR}/data)
set(dt_font_stamp ${CMAKE_BINARY_DIR}/data/fonts/.baked)
add_custom_command(OUTPUT ${dt_font_stamp}
    COMMAND fontbake ${dt_font_face} ${dt_font_list} ${dt_font_output}
    COMMAND ${CMAKE_COMMAND} -E touch ${dt_font_stamp}
    DEPENDS fontbake ${dt_font_list} ${dt_font_face}
    COMMENT "Baking the GUI fonts")
add_custom_target(gui-fonts ALL DEPENDS ${dt_font_stamp})
set_property(GLOBAL APPEND PROPERTY DT_TOOL_TARGETS gui-fonts)
