#pragma once
// The icons of the main window's toolbar and side bar: a rounded tile in a
// colour with one character on it, drawn at run time (no image files).
#include <QColor>
#include <QIcon>

namespace shell {

// The tile is drawn at whatever size the icon is shown, when first shown.
QIcon tileIcon(const QString &glyph, const QColor &colour);

// The characters on the tile of an item, distinct among the items of its
// section: the caption's first character; where another item of the section
// starts with the same one, the character in which the caption parts from
// the others ("成绩录入" and "成绩查询" give "录" and "查"), led by the first
// character when that one would still be shared ("员工奖惩管理" and
// "学生奖惩管理" beside "员工培训" and "学生报名" give "员奖" and "学奖").
QString tileGlyph(const QString &caption, const QStringList &sectionCaptions);

} // namespace shell
