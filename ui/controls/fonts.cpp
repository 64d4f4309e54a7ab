#include "ui/controls/fonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace ui {

void allowSyntheticBoldAtEverySize() {
    qputenv("QT_NO_SYNTHESIZED_BOLD_LIMIT", "1");
}

void installDefaultGuiFont() {
    QFont font(defaultGuiFace());
    font.setPixelSize(defaultGuiFontHeight);
    // The texts are Han and Latin, which need no OpenType shaping: each character takes its own
    // glyph and advance, kerning included, as a plain text-out draws them. Shaping them anyway
    // is a good part of the work before the first paint.
    font.setStyleStrategy(QFont::PreferNoShaping);
    QApplication::setFont(font);
}

QFont buildFont(const FontSpec& description) {
    QFont font = QApplication::font();
    if (description.height > 0) {
        font.setPixelSize(description.height);
    }
    font.setWeight(QFont::Weight(description.weight)); // both scales put normal at 400, bold at 700
    font.setItalic(description.italic);
    return font;
}

int screenDpiY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

int pointsToPixels(int points, int dpiY) {
    return static_cast<int>(std::lround(static_cast<double>(points) * dpiY / 72.0));
}

int pixelsToPoints(int pixels, int dpiY) {
    return static_cast<int>(std::lround(static_cast<double>(pixels) * 72.0 / dpiY));
}

int minimumOneLineHeight(const QFont& font) {
    return QFontMetrics(font).height() + 2 * edgeThickness;
}

void layOutAhead(QWidget& widget, const QString& text, int flags) {
    // Once a window has been shown, the window manager takes a few milliseconds to map it, and
    // the window's first paint waits for that. Laid out in the meantime, a caption has Qt's font
    // engine and its glyphs' measures ready for that paint, which would otherwise load them
    // itself: the paint is left with drawing the glyphs. Queued, so that the request to map the
    // window has gone out first; if the paint comes first, this finds everything loaded.
    QMetaObject::invokeMethod(
        &widget,
        [&widget, text, flags] {
            (void)widget.fontMetrics().boundingRect(widget.rect(), flags, text);
        },
        Qt::QueuedConnection);
}

} // namespace ui
