#pragma once
// Stand-ins for the faces of the Windows desktop. Windows and reports name
// faces such as "宋体" (SimSun) or "华文中宋" that another desktop does not
// have; without a stand-in each widget falls back on its own (a Latin face in
// one place, a CJK face in another). Registering the substitutions once makes
// every text drawn in a named face use one installed face: the screen face
// for the faces of labels, edits and grids, the print face for the serif
// display faces of printed titles.
#include <QString>
#include <QStringList>

namespace widgets {

// The Windows faces that stand for the screen face and for the print face.
QStringList windowsScreenFaces();
QStringList windowsPrintFaces();

void substituteWindowsFaces(const QString &screenFace, const QString &printFace);

} // namespace widgets
