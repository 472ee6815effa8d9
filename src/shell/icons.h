#pragma once
// The icons of the main window's toolbar and side bar: a rounded tile in a
// colour with one character on it, drawn at run time (no image files).
#include <QColor>
#include <QIcon>

namespace shell {

// The tile is drawn at whatever size the icon is shown, when first shown.
QIcon tileIcon(const QString &glyph, const QColor &colour);

} // namespace shell
