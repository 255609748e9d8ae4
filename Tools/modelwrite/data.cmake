# Every model description under Content (PATH/NAME.model.json, most of them in Content/models) is
# written into the build's data folder as data/PATH/NAME.r3d with its geometry (and animation and clip
# list when it has clips), again whenever the description, the palette or the tool changes; models that
# the game loads from outside models/ (an effect's cubes, a weapon's orb) stand where it loads them.
# The palette picture that every model's material samples is written as data/models/palette.png.
set(dt_model_sources ${CMAKE_SOURCE_DIR}/Content)
set(dt_model_palette ${dt_model_sources}/models/palette.json)
file(GLOB_RECURSE dt_model_descriptions CONFIGURE_DEPENDS ${dt_model_sources}/*.model.json)
set(dt_model_outputs ${CMAKE_BINARY_DIR}/data/models/palette.png)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/data/models/palette.png
    COMMAND modelwrite --palette ${dt_model_palette} ${CMAKE_BINARY_DIR}/data
    DEPENDS modelwrite ${dt_model_palette}
    COMMENT "Writing the model palette")
foreach(description ${dt_model_descriptions})
    file(RELATIVE_PATH relative ${dt_model_sources} ${description})
    string(REGEX REPLACE "\\.model\\.json$" "" name ${relative})
    set(model ${CMAKE_BINARY_DIR}/data/${name}.r3d)
    add_custom_command(OUTPUT ${model}
        BYPRODUCTS ${CMAKE_BINARY_DIR}/data/${name}.geo ${CMAKE_BINARY_DIR}/data/${name}.anim
                   ${CMAKE_BINARY_DIR}/data/${name}.clips.json
        COMMAND modelwrite ${dt_model_palette} ${description} ${CMAKE_BINARY_DIR}/data ${name}
        DEPENDS modelwrite ${description} ${dt_model_palette}
        COMMENT "Writing model ${name}")
    list(APPEND dt_model_outputs ${model})
endforeach()
add_custom_target(models ALL DEPENDS ${dt_model_outputs})
set_property(GLOBAL APPEND PROPERTY DT_TOOL_TARGETS models)
