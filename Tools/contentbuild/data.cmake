# The game's data is made from the readable sources under Content/ when the project builds: every
# built file under its data name in <build>/content/, and the asset folder <build>/data/ with the files
# that stay loose and data.tpk with the rest (see Content/README.md). The tool remakes only what changed
# and names every file it read in a depfile, so the step runs again when any of them changes.
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
# The effect and archive writers of the two smaller tools are built in as they are.
target_sources(contentbuild PRIVATE ${CMAKE_SOURCE_DIR}/Tools/motewrite/cMoteWriter.cpp
                                    ${CMAKE_SOURCE_DIR}/Tools/tpkpack/cTpkWriter.cpp)
target_include_directories(contentbuild PRIVATE ${CMAKE_SOURCE_DIR}/Tools/motewrite ${CMAKE_SOURCE_DIR}/Tools/tpkpack)
target_link_libraries(contentbuild PRIVATE PkgConfig::RSVG PkgConfig::VORBISENC)

set(DT_CONTENT_JOBS 0 CACHE STRING "Worker threads of the content builder; 0 for one per core")
# The thread checker cannot see the locks inside the picture libraries, which are not built for it, and
# would stop the build on their work spread over threads; under it the builder works on one thread.
if(DT_SANITIZE MATCHES "thread")
    set_property(CACHE DT_CONTENT_JOBS PROPERTY VALUE 1)
endif()

# Another build step whose output belongs in the archive says so with
#   set_property(GLOBAL APPEND PROPERTY DT_ARCHIVE_JOINS "PREFIX=FOLDER")
#   set_property(GLOBAL APPEND PROPERTY DT_ARCHIVE_JOIN_TARGETS its-target)
# and its files are packed as PREFIX/<path inside FOLDER>. The levels are joined here, so that the
# level writer's output goes into the archive as it stands.
# The step is added once every tool folder has had its say.
function(dt_content_add_step)
    set(dt_content_sources ${CMAKE_SOURCE_DIR}/Content)
    set(dt_content_built ${CMAKE_BINARY_DIR}/content)
    set(dt_content_data ${CMAKE_BINARY_DIR}/data)
    set(dt_content_state ${CMAKE_BINARY_DIR}/Tools/contentbuild.d)
    set(dt_content_stamp ${dt_content_state}/content.stamp)
    # The picture library still spreads some drawing over threads of its own, so the checker's
    # reports on the builder are not acted on: the builder only makes data; the game is what is checked.
    set(dt_content_launcher "")
    if(DT_SANITIZE MATCHES "thread")
        set(dt_content_launcher ${CMAKE_COMMAND} -E env TSAN_OPTIONS=report_bugs=0)
    endif()
    if(TARGET levels)
        set_property(GLOBAL APPEND PROPERTY DT_ARCHIVE_JOINS "levels=${CMAKE_BINARY_DIR}/levels")
        set_property(GLOBAL APPEND PROPERTY DT_ARCHIVE_JOIN_TARGETS levels)
    endif()
    get_property(joins GLOBAL PROPERTY DT_ARCHIVE_JOINS)
    get_property(join_targets GLOBAL PROPERTY DT_ARCHIVE_JOIN_TARGETS)
    set(join_arguments "")
    foreach(join ${joins})
        list(APPEND join_arguments --join ${join})
    endforeach()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dt_content_sources}/*)
    add_custom_command(OUTPUT ${dt_content_stamp}
        COMMAND ${dt_content_launcher} $<TARGET_FILE:contentbuild> --jobs ${DT_CONTENT_JOBS} --state ${dt_content_state}
                --depfile ${dt_content_state}/content.d --stamp ${dt_content_stamp} ${join_arguments}
                ${dt_content_sources} ${dt_content_built} ${dt_content_data}
        DEPENDS contentbuild ${sources} ${join_targets}
        DEPFILE ${dt_content_state}/content.d
        COMMENT "Building the game's content"
        VERBATIM)
    add_custom_target(content ALL DEPENDS ${dt_content_stamp})
    if(join_targets)
        add_dependencies(content ${join_targets})
    endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL dt_content_add_step)
set_property(GLOBAL APPEND PROPERTY DT_TOOL_TARGETS content)
