# A layer is one static library built from every source below its folder. Its headers are
# reached as "<Name>/path/file.h" through a folder that holds only a link to this layer, so a
# layer sees the headers of the layers it links and of no other: an upward include fails to build.
function(dt_layer name folder)
    set(link_root ${CMAKE_BINARY_DIR}/layers/${name})
    get_filename_component(leaf ${folder} NAME)
    file(MAKE_DIRECTORY ${link_root})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${link_root}/${leaf} SYMBOLIC)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
         ${CMAKE_SOURCE_DIR}/${folder}/*.c)
    if(NOT sources)
        set(sources ${CMAKE_SOURCE_DIR}/cmake/empty_layer.cpp)
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${link_root})
    target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()
