#pragma once
// The desktop input-method frameworks: IBus (through the "ibus" command) and
// Fcitx 5 (switching through "fcitx5-remote", the list from its profile).
// Commands run with argument lists, never through a shell.
#include <QString>
#include <QStringList>

namespace ime {

// Engine names from the output of "ibus list-engine" (either its grouped
// form "  name - Description" under "language:" lines, or one name a line).
QStringList parseIbusEngines(const QString &output);
// Input-method names of every group of a Fcitx 5 profile, first seen first.
QStringList parseFcitx5Profile(const QString &profile);

} // namespace ime
