include_guard(GLOBAL)

# fokarium_web_site(<target> <program> <folder>): a folder that any static web server serves,
# written by the target <target>: the page, <program> as it loads it (fokarium.js and
# fokarium.wasm: the page asks for those names), the face and icons, the licence texts and a
# notice of where their source is, a service worker that keeps them, and a .gz beside each
# compressible file. The web build's folder is one; the start-up benchmark's empty window is served
# in another, the same page around it.
function(fokarium_web_site target program site)
    set(page ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    set(staging ${CMAKE_CURRENT_BINARY_DIR}/${target})
    set(FOKARIUM_QT_VERSION ${Qt6_VERSION})
    configure_file(${page}/SOURCE.txt.in ${staging}/SOURCE.txt @ONLY)
    configure_file(${page}/manifest.webmanifest.in ${staging}/manifest.webmanifest @ONLY)

    set(program_dir $<TARGET_FILE_DIR:${program}>)
    set(files
        ${page}/index.html=index.html
        ${page}/page.css=page.css
        ${page}/page.js=page.js
        ${page}/close.svg=close.svg
        ${staging}/manifest.webmanifest=manifest.webmanifest
        ${program_dir}/fokarium.js=fokarium.js
        ${program_dir}/fokarium.wasm=fokarium.wasm
        ${FOKARIUM_WEB_FACE}=face.ttf
        ${staging}/SOURCE.txt=licenses/SOURCE.txt
        ${PROJECT_SOURCE_DIR}/LICENSE=licenses/LICENSE.txt
        /usr/share/common-licenses/LGPL-3=licenses/LGPL-3.0.txt
        /usr/share/common-licenses/GPL-3=licenses/GPL-3.0.txt
        /usr/share/doc/libqt6core6/copyright=licenses/Qt.copyright.txt
        /usr/share/doc/libpng16-16/copyright=licenses/libpng.copyright.txt
        /usr/share/doc/libgif7/copyright=licenses/giflib.copyright.txt
        /usr/share/doc/zlib1g/copyright=licenses/zlib.copyright.txt
        /usr/share/doc/emscripten/copyright=licenses/emscripten.copyright.txt
        /usr/share/doc/fonts-arphic-uming/copyright=licenses/arphic-uming.copyright.txt)
    foreach(size 16 32 48 128 192 512)
        list(APPEND files
            ${PROJECT_SOURCE_DIR}/ui/assets/hicolor/${size}x${size}.png=icons/${size}x${size}.png)
    endforeach()

    set(arguments)
    set(inputs)
    foreach(entry IN LISTS files)
        list(APPEND arguments --file ${entry})
        string(REGEX REPLACE "=.*$" "" input ${entry})
        if(NOT input MATCHES "^\\$<")
            list(APPEND inputs ${input})
        endif()
    endforeach()

    add_custom_command(
        OUTPUT ${site}/index.html ${site}/service-worker.js
        COMMAND /usr/bin/python3 ${page}/assemble_site.py ${site}
                --worker-template ${page}/service-worker.js.in ${arguments}
        DEPENDS ${program} fokarium_face ${inputs} ${page}/assemble_site.py
                ${page}/service-worker.js.in
        COMMENT "Writing the web folder ${site}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${site}/index.html)
endfunction()
