# Every level description in Content/levels (NAME.level.json) is written into the build's data folder
# as data/levels/NAME.lvl, with its terrain's side files next to it, again whenever it changes.
file(GLOB dt_level_descriptions CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Content/levels/*.level.json)
file(GLOB dt_level_pictures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Content/levels/heightmaps/*.png)
set(dt_level_folder ${CMAKE_BINARY_DIR}/data/levels)
set(dt_level_outputs "")
foreach(description ${dt_level_descriptions})
    get_filename_component(file ${description} NAME)
    string(REGEX REPLACE "\\.level\\.json$" "" name ${file})
    set(level ${dt_level_folder}/${name}.lvl)
    add_custom_command(OUTPUT ${level}
        BYPRODUCTS ${dt_level_folder}/${name}_tex0.tga ${dt_level_folder}/${name}_tex1.tga
                   ${dt_level_folder}/${name}_sun.bin
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dt_level_folder}
        COMMAND levelwrite ${description} ${level}
        DEPENDS levelwrite ${description} ${dt_level_pictures}
        COMMENT "Writing level ${name}")
    list(APPEND dt_level_outputs ${level})
endforeach()
add_custom_target(levels ALL DEPENDS ${dt_level_outputs})
set_property(GLOBAL APPEND PROPERTY DT_TOOL_TARGETS levels)
