#include "platform/widgets/faces.h"

#include <QFont>

namespace widgets {

// The table is looked up by name, so an entry for "宋体" does not serve a font asked for as
// "SimSun"; both spellings are needed.
QStringList windowsScreenFaces() {
  return {QStringLiteral(u"宋体"),         QStringLiteral(u"新宋体"),
          QStringLiteral("SimSun"),        QStringLiteral("NSimSun"),
          QStringLiteral(u"黑体"),         QStringLiteral("SimHei"),
          QStringLiteral(u"微软雅黑"),     QStringLiteral("Microsoft YaHei"),
          QStringLiteral("MS Sans Serif"), QStringLiteral("MS Shell Dlg"),
          QStringLiteral("MS Shell Dlg 2")};
}

QStringList windowsPrintFaces() {
  return {QStringLiteral(u"华文中宋"),    QStringLiteral("STZhongsong"), QStringLiteral(u"楷体"),
          QStringLiteral(u"楷体_GB2312"), QStringLiteral("KaiTi"),       QStringLiteral(u"仿宋"),
          QStringLiteral(u"仿宋_GB2312"), QStringLiteral("FangSong")};
}

void substituteWindowsFaces(const QString &screenFace, const QString &printFace) {
  // Qt appends to a name's substitutes, so a second call with another face leaves the first one
  // preferred.
  for (const QString &face : windowsScreenFaces())
    QFont::insertSubstitution(face, screenFace);
  // The two lists share no name, so neither loop affects the other's entries.
  for (const QString &face : windowsPrintFaces())
    QFont::insertSubstitution(face, printFace);
}

} // namespace widgets
