# The Windows program: one file that needs nothing but Windows' own DLLs (Qt, libpng, giflib,
# zlib, libstdc++, libgcc and winpthreads linked in statically), as small as the linker can make
# it, and the same bytes from the same commit.

# Every function and object in a section of its own, so that the link drops what nothing reaches
# (Qt and the libraries are built the same way, tools/cross/build-deps.sh).
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-static -static-libgcc -static-libstdc++ -Wl,--gc-sections
    # No link time in the PE header: the same commit gives the same bytes.
    -Wl,--no-insert-timestamp)

# Hardened like the Linux build (cmake/Hardening.cmake), as far as mingw-w64 goes:
# - the strong stack protector; the link then brings in its runtime, libssp, and -static takes
#   its static library, so the program needs no libssp-0.dll;
# - fortified libc calls (mingw-w64's headers check sizes the compiler knows, and libssp reports
#   an overflow), which need optimisation;
# - the PE flags that let Windows load the program at a random address anywhere in the 64-bit
#   space (ASLR with high entropy) and keep its data from being executed (DEP), and the base
#   relocations without which Windows cannot move it. Binutils sets these by default since 2.36;
#   they are asked for here so that no linker's default decides.
# Qt, libpng, giflib and zlib are built with the first two as well (tools/cross/build-deps.sh).
add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-fstack-protector-strong>
    $<$<AND:$<COMPILE_LANGUAGE:C,CXX>,$<CONFIG:Release,RelWithDebInfo,MinSizeRel>>:-D_FORTIFY_SOURCE=2>)
add_link_options(-fstack-protector-strong
    -Wl,--dynamicbase,--high-entropy-va,--nxcompat,--enable-reloc-section)

# The copyright line of the program file's and the installer's version resources: the LICENSE
# file's own, so that the three never disagree.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE FOKARIUM_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)

# The program file: a GUI program (no console window) with its icon, version and manifest.
function(fokarium_windows_program target)
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
    set(FOKARIUM_ICON_FILE ${PROJECT_SOURCE_DIR}/ui/assets/icon.ico)
    set(FOKARIUM_MANIFEST_FILE ${PROJECT_SOURCE_DIR}/app/windows/fokarium.manifest)
    set(resources ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/app/windows/fokarium.rc.in ${resources} @ONLY)
    target_sources(${target} PRIVATE ${resources})
    set_property(SOURCE ${resources} APPEND PROPERTY OBJECT_DEPENDS
        ${FOKARIUM_ICON_FILE} ${FOKARIUM_MANIFEST_FILE})
    # Symbols stay out of the shipped file.
    target_link_options(${target} PRIVATE -s)
endfunction()
