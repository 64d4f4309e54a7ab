# The one place that decides which platform the build is for: FOKARIUM_PLATFORM, from the
# toolchain. Every file that differs by platform is named <name>_<platform>.cpp and is picked by
# fokarium_platform_sources(); what a platform's build needs besides (libraries, flags, how the
# program file is made) is in cmake/platform_<platform>.cmake. A new platform is its
# <name>_<platform>.cpp files, its cmake/platform_<platform>.cmake and one line in the table below.

# <platform> <the variable that is true when the toolchain builds for it>, the first match wins.
set(fokarium_platform_table
    web EMSCRIPTEN
    windows WIN32
    linux UNIX
)

set(detected "")
set(table ${fokarium_platform_table})
while(table AND NOT detected)
    list(POP_FRONT table platform condition)
    if(${condition})
        set(detected ${platform})
    endif()
endwhile()
set(FOKARIUM_PLATFORM "${detected}" CACHE STRING "The platform the program is built for")
if(NOT FOKARIUM_PLATFORM)
    message(FATAL_ERROR "No platform of cmake/Platform.cmake matches this toolchain")
endif()
message(STATUS "Fokarium platform: ${FOKARIUM_PLATFORM}")

include(${CMAKE_CURRENT_LIST_DIR}/platform_${FOKARIUM_PLATFORM}.cmake)

# fokarium_platform_sources(<target>): adds every <name>_<platform>.cpp of the calling folder for
# the platform being built, and links what the platform's file (cmake/platform_<platform>.cmake)
# says those files need, as fokarium_platform_links_<target>. A file that serves several
# platforms names each: gbk_text_linux_web.cpp is Linux's and the web's.
function(fokarium_platform_sources target)
    file(GLOB files CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*_${FOKARIUM_PLATFORM}.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/*_${FOKARIUM_PLATFORM}_*.cpp)
    target_sources(${target} PRIVATE ${files})
    if(fokarium_platform_links_${target})
        target_link_libraries(${target} PRIVATE ${fokarium_platform_links_${target}})
    endif()
endfunction()
