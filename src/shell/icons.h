#pragma once
// The icons of the main window's toolbar and side bar: a rounded tile in a
// colour with one character on it, drawn at run time (no image files).
#include <QColor>
#include <QIcon>

namespace shell {

QIcon tileIcon(const QString &glyph, const QColor &colour, int size = 32);

} // namespace shell
