# The web build: Qt for WebAssembly and emscripten (tools/build-web.sh), a page with one thread
# and no server of its own. emscripten's C library brings iconv, so the texts need no library.

# The face: a page has no system faces, so the program brings a subset of AR PL UMing CN with
# every character that it and its page show, made by ui/controls (target fokarium_face), built in
# there and put beside the page by packaging/web.
set(FOKARIUM_WEB_FACE ${PROJECT_BINARY_DIR}/generated/face/face.ttf)

# fokarium_platform_program(<target>): the program as a page loads it, fokarium.js and
# fokarium.wasm. Asyncify lets the blocking handler operations (the agreement question, the
# pause after a press on the enter picture) hand the browser its one thread back meanwhile.
# Qt's platform reads strings through two runtime methods, which Qt's own executable command
# would export (the program is a plain executable, as on every platform); the page reads the
# program's list of windows (fokariumWindows) through a third.
function(fokarium_platform_program target)
    target_link_options(${target} PRIVATE "SHELL:-s ASYNCIFY" "SHELL:-s ASYNCIFY_STACK_SIZE=65536"
        "SHELL:-s EXIT_RUNTIME=1" "SHELL:-s ENVIRONMENT=web" "SHELL:-s DYNAMIC_EXECUTION=0"
        "SHELL:-s EXPORTED_RUNTIME_METHODS=UTF16ToString,stringToUTF16,UTF8ToString")
    # Qt's WebAssembly platform builds in three faces (DejaVu Sans and Sans Mono, Bitstream
    # Vera) for programs that bring none, 0.56 MB of a first visit; this one brings its own, and
    # the platform registers what it finds.
    set_property(TARGET Qt6::QWasmIntegrationPlugin_resources_1 PROPERTY IMPORTED_OBJECTS_RELEASE "")
endfunction()

# The tests run the page in headless Chromium (the harness's launcher switch).
set(FOKARIUM_TEST_PREFIX "Web.")
set(FOKARIUM_TEST_LABELS web)
set(FOKARIUM_LAUNCHER web)
set(FOKARIUM_TEST_ENVIRONMENT "")
# The end-to-end scripts start the page, which loads the program.
set(FOKARIUM_E2E_PROGRAM ${PROJECT_BINARY_DIR}/site/index.html)
