#pragma once
// What the grade reports share: the value labels under a title, each after
// its caption ("班级名称：" and the class, and so on).
#include "platform/report/report.h"

#include <QStringList>

namespace grades {

// Puts a caption of `captionWidth` design pixels before every placeholder
// label of the title band that `names` lists (captions[k] before names[k]);
// the value label moves right by that width and reads from the left.
void captionValueLabels(report::Report &r, const QStringList &names, const QStringList &captions,
                        double captionWidth = 70);

} // namespace grades
