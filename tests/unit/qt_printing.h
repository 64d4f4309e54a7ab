/*
 * Lets GoogleTest print Qt values readably. It provides a stream operator for QString and PrintTo
 * overloads, which GoogleTest finds by argument type, for QString, QRect, QPoint and QColor.
 */
#pragma once
// Lets GoogleTest print Qt values in its failure messages.

#include <QColor>
#include <QRect>
#include <QString>
#include <ostream>

inline std::ostream& operator<<(std::ostream& out, const QString& text) {
    return out << text.toStdString();
}
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QRect& r, std::ostream* out) {
    *out << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}
inline void PrintTo(const QPoint& p, std::ostream* out) {
    *out << "(" << p.x() << ", " << p.y() << ")";
}
// Alpha is not printed, so two colours that differ only in alpha print alike.
inline void PrintTo(const QColor& c, std::ostream* out) {
    *out << "rgb(" << c.red() << ", " << c.green() << ", " << c.blue() << ")";
}
