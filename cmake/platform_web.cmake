# The web build: Qt for WebAssembly and emscripten (tools/build-web.sh), a page with one thread
# and no server of its own. emscripten's C library brings iconv, so the texts need no library.

# The face: a page has no system faces, so the program brings a subset of AR PL UMing CN with
# every character that it and its page show, made by ui/controls (target fokarium_face), built in
# there and put beside the page by packaging/web.
set(FOKARIUM_WEB_FACE ${PROJECT_BINARY_DIR}/generated/face/face.ttf)

# Asyncify instruments every function that could be on the stack when the thread is handed
# back (emscripten_sleep in the pause, Qt's suspend in a modal loop): by default every function
# with an indirect call, 1.2 MB of a first visit. On that stack lie only the browser's event
# and timer callbacks, Qt's event delivery and event loops, signals and slots, widgets' input
# and close handling, and the handlers; never the code below, which only computes, lays out
# and draws, and calls no handler, event loop or pause. Leaving it uninstrumented keeps it as
# compiled ('*' matches any characters of a function's name; emcc refuses a pattern with an
# unbalanced parenthesis). A function listed here that did lie under a pause would abort the
# page on that path: Web.E2E.Cover (the question, the pause) and Web.E2E.Window (the ways out)
# go through the blocking paths. Listing what may block instead (ASYNCIFY_ONLY) would break on
# any path the list forgot.
set(asyncify_never_on_the_stack
    # libpng, giflib, zlib (Qt's bundled ones too), PCRE2
    "png_*" "DGif*" "Gif*" "inflate*" "deflate*" "z_*" "pcre2_*" "_pcre2_*"
    # FreeType: its API, its drivers and rasterisers
    "FT_*" "ft_*" "tt_*" "TT_*" "Ins_*" "cff_*" "cf2_*" "af_*" "ps_*" "pfr_*"
    "t1_*" "T1_*" "t42_*" "T42_*" "cid_*" "pcf_*" "bdf_*" "sdf_*" "bsdf_*" "psh_*" "gray_*"
    "sfnt_*" "afm_*"
    # HarfBuzz, and Qt's glue to it
    "hb_*" "*OT::*" "*CFF::*" "*AAT::*" "_hb_*"
    # Qt's painting: the raster engine, its draw helpers, paths, strokers, regions
    "QPainter::*" "QPainterPrivate::*" "QPaintEngine::*" "QPaintEngineEx::*"
    "QRasterPaintEngine::*" "QRasterPaintEnginePrivate::*" "QRasterizer::*" "QRasterBuffer::*"
    "QSpanData::*" "QClipData::*" "QOutlineMapper::*" "QCosmeticStroker::*" "QStroker*"
    "QDashStroker::*" "QPainterPath*" "QRegion::*" "QTransform::*" "QBezier::*"
    "qt_blend*" "qt_fetch*" "qt_memfill*" "qt_scale_image*" "qt_transform_image*"
    "qt_alphamapblit*" "qt_alphargbblit*" "qt_bitmapblit*" "qt_rectfill*" "qt_gradient*"
    "comp_func_*" "blend_*" "fetchUntransformed*"
    # Qt's images: conversion, scaling, reading
    "QImage::*" "QImageData::*" "QPixmap::*" "QRasterPlatformPixmap::*" "QImageReader*"
    "QImageIOHandler::*" "QPngHandler*" "qt_convert*" "convert_*" "qt_qimageScale*"
    # Qt's fonts and text layout
    "QFontEngine*" "QFreetypeFace::*" "QFontDatabase*" "QFontMetrics*" "QTextEngine::*"
    "QTextLayout::*" "QTextLine::*" "QTextDocumentLayout*" "QTextHtmlParser*" "QCss::*"
    # the styles' drawing and measuring
    "QCommonStyle::*" "QCommonStylePrivate::*" "QFusionStyle::*" "QFusionStylePrivate::*"
    "QWindowsStyle::*" "QStyleSheetStyle::*" "QStyleOption*" "QStyleHelper::*" "qDraw*"
    "QStyle::*" "QProxyStyle::*" "*::initStyleOption*" "*Delegate::paint*"
    # widgets' painting and sizes, repainting, the backing store and its OpenGL blitter, icons,
    # brushes, colours
    "*::paintEvent*" "*::sizeHint*" "*::minimumSizeHint*" "QWidgetPrivate::drawWidget*"
    "QWidgetPrivate::paintSiblingsRecursive*" "QWidgetPrivate::render*" "QWasmCompositor::draw*"
    "QBackingStore*" "QPlatformBackingStore*" "QRhi*" "QShader*" "QtIcoHandler*"
    "QWidgetRepaintManager::*" "QWasmBackingStore::*" "QOpenGL*" "QIcon*" "QPixmapIconEngine::*"
    "QPixmapCache*" "QBrush::*" "QPen::*" "QColor::*" "QGradient*" "QFreeTypeFontDatabase::*"
    # rich text documents
    "QTextDocument::*" "QTextDocumentPrivate::*" "QTextCursor*" "QTextFormat*" "QTextBlock*"
    "QTextFrame*" "QTextTable*" "QTextObject*" "QTextOption*" "QTextImageHandler*"
    # layouts (the program has none; the message box's only moves its own parts)
    "QLayout::*" "QLayoutPrivate::*" "QBoxLayout::*" "QGridLayout*" "QWidgetItem*" "qGeomCalc*"
    # strings, locales, values, files, URLs, MIME types, messages, C and C++ text output
    "QString::*" "QByteArray::*" "QLocale*" "QStringConverter*" "QRegularExpression*"
    "QMetaType::*" "QVariant::*" "QUrl*" "QJson*" "QCbor*" "QMime*" "QResource*" "QFile::*"
    "QFileDevice*" "QFileInfo*" "QFileSystem*" "QDir::*" "QIODevice::*" "QBuffer::*"
    "QDataStream::*" "QTextStream*" "QDateTime::*" "QDateTimePrivate::*"
    "QCalendar*" "QDebug::*" "QMessageLogger::*" "qt_message*" "*printf*" "__stdio_*"
    "std::__2::basic_ios*" "std::__2::basic_ostream*" "std::__2::basic_istream*"
    "std::__2::basic_streambuf*" "std::__2::basic_stringbuf*" "std::__2::locale*"
    "std::__2::num_put*" "std::__2::num_get*" "std::__2::__num_*" "std::__2::money*"
    "std::__2::time_*" "std::__2::__time*" "std::__2::ctype*" "std::__2::codecvt*"
    "std::__2::messages*" "std::__2::collate*")
list(JOIN asyncify_never_on_the_stack "\n" asyncify_remove_lines)
set(FOKARIUM_ASYNCIFY_REMOVE_FILE ${PROJECT_BINARY_DIR}/asyncify_remove.txt)
file(CONFIGURE OUTPUT ${FOKARIUM_ASYNCIFY_REMOVE_FILE} CONTENT "${asyncify_remove_lines}\n")

# fokarium_platform_program(<target>): the program as a page loads it, fokarium.js and
# fokarium.wasm. Asyncify lets the blocking handler operations (the agreement question, the
# pause after a press on the enter picture) hand the browser its one thread back meanwhile.
# Qt's platform reads strings through two runtime methods, which Qt's own executable command
# would export (the program is a plain executable, as on every platform); the page reads the
# program's list of windows (fokariumWindows) through a third.
function(fokarium_platform_program target)
    # -Oz: the link's optimiser (wasm-opt) for size before speed, 0.13 MB of a first visit.
    target_link_options(${target} PRIVATE -Oz)
    target_link_options(${target} PRIVATE "SHELL:-s ASYNCIFY" "SHELL:-s ASYNCIFY_STACK_SIZE=65536"
        "SHELL:-s ASYNCIFY_REMOVE=@${FOKARIUM_ASYNCIFY_REMOVE_FILE}"
        "SHELL:-s EXIT_RUNTIME=1" "SHELL:-s ENVIRONMENT=web" "SHELL:-s DYNAMIC_EXECUTION=0"
        "SHELL:-s EXPORTED_RUNTIME_METHODS=UTF16ToString,stringToUTF16,UTF8ToString")
    # Qt's WebAssembly platform builds in three faces (DejaVu Sans and Sans Mono, Bitstream
    # Vera) for programs that bring none, 0.56 MB of a first visit; this one brings its own, and
    # the platform registers what it finds.
    set_property(TARGET Qt6::QWasmIntegrationPlugin_resources_1 PROPERTY IMPORTED_OBJECTS_RELEASE "")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${FOKARIUM_ASYNCIFY_REMOVE_FILE})
endfunction()

# The tests run the page in headless Chromium (the harness's launcher switch).
set(FOKARIUM_TEST_PREFIX "Web.")
set(FOKARIUM_TEST_LABELS web)
set(FOKARIUM_LAUNCHER web)
set(FOKARIUM_TEST_ENVIRONMENT "")
# The end-to-end scripts start the page, which loads the program.
set(FOKARIUM_E2E_PROGRAM ${PROJECT_BINARY_DIR}/site/index.html)
