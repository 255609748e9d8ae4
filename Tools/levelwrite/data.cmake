# Every level description under Content/levels (FOLDER/NAME.level.json) is written into the build's
# levels folder as levels/FOLDER/NAME.lvl, with its terrain's side files (and a map's minimap picture)
# next to it, again whenever it changes. The content step packs that folder into the archive as
# levels/...; it stays out of the asset folder, so that each level reaches the game once, from the archive.
set(dt_level_sources ${CMAKE_SOURCE_DIR}/Content/levels)
file(GLOB_RECURSE dt_level_descriptions CONFIGURE_DEPENDS ${dt_level_sources}/*.level.json)
file(GLOB_RECURSE dt_level_pictures CONFIGURE_DEPENDS ${dt_level_sources}/*.png)
set(dt_level_outputs "")
foreach(description ${dt_level_descriptions})
    file(RELATIVE_PATH relative ${dt_level_sources} ${description})
    string(REGEX REPLACE "\\.level\\.json$" "" name ${relative})
    set(level ${CMAKE_BINARY_DIR}/levels/${name}.lvl)
    get_filename_component(folder ${level} DIRECTORY)
    add_custom_command(OUTPUT ${level}
        BYPRODUCTS ${CMAKE_BINARY_DIR}/levels/${name}_tex0.tga ${CMAKE_BINARY_DIR}/levels/${name}_tex1.tga
                   ${CMAKE_BINARY_DIR}/levels/${name}_sun.bin ${CMAKE_BINARY_DIR}/levels/${name}_minimap.png
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND levelwrite ${description} ${level}
        DEPENDS levelwrite ${description} ${dt_level_pictures}
        COMMENT "Writing level ${name}")
    list(APPEND dt_level_outputs ${level})
endforeach()
add_custom_target(levels ALL DEPENDS ${dt_level_outputs})
set_property(GLOBAL APPEND PROPERTY DT_TOOL_TARGETS levels)
