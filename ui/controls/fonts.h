#pragma once
// Fonts: the default GUI face, building a Qt font from a stored font description, the point/pixel
// conversions at the screen's resolution, the growth rule of one-line edit boxes, and laying out a
// caption ahead of its first paint.

#include "ui/form_data/form.h"

#include <QFont>

class QWidget;

namespace ui {

// The face every font of the form uses (they name none): the system's default GUI face
// (default_face_linux.cpp, default_face_windows.cpp).
QString defaultGuiFace();
inline constexpr int defaultGuiFontHeight = 12;

// Lets Qt draw the bold of a face that has only one weight at every size: its FreeType engine
// otherwise emboldens such a face only below 64 px, so the big cell digits would come out at normal
// weight. Font engines read this when they are built: call it before the application loads a font.
void allowSyntheticBoldAtEverySize();

// Installs the default GUI font on the application.
void installDefaultGuiFont();

// A font description as the control layer keeps it; a height of 0 means the default GUI font.
QFont buildFont(const FontSpec& description);

// The screen's vertical pixels per inch.
int screenDpiY();

// Character height in pixels for a font size in points, and back; to the nearest integer,
// halves away from zero.
int pointsToPixels(int points, int dpiY);
int pixelsToPoints(int pixels, int dpiY);

// The thickness of a sunken 3-D edge, on each side of an edit box.
inline constexpr int edgeThickness = 2;

// The height a one-line edit box must have at least for a font: line height plus both edges.
int minimumOneLineHeight(const QFont& font);

// Lays out a widget's caption in its font as soon as the event loop runs again, as its paint would
// (text flags as for QPainter::drawText). For a widget that has just been shown: see fonts.cpp.
void layOutAhead(QWidget& widget, const QString& text, int flags);

} // namespace ui
