# The sky dome model the environments name is made when the project builds, into the data folder
# of the build (data/models/sky/...).
set(dt_skydome_output ${CMAKE_BINARY_DIR}/data)
set(dt_skydome_model ${CMAKE_BINARY_DIR}/data/models/sky/skydome.r3d)
add_custom_command(OUTPUT ${dt_skydome_model}
    COMMAND skydome ${dt_skydome_output}
    DEPENDS skydome
    COMMENT "Making the sky dome model")
add_custom_target(sky-dome ALL DEPENDS ${dt_skydome_model})
set_property(GLOBAL APPEND PROPERTY DT_TOOL_TARGETS sky-dome)
