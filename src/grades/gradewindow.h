#pragma once
// What the grade windows share: the statements that fill their choice lists,
// the column widths of their grids counted from column 0, and buttons whose
// errors are shown and end the action.
#include "app/application.h"

#include <QAbstractButton>
#include <QList>
#include <QString>

namespace widgets {
class DataGrid;
}

namespace grades {

inline const QString kClassesSql = QStringLiteral(u"select [班级名称] from [班级]");
inline const QString kCoursesSql = QStringLiteral(u"select [课程名称] from [课程]");
inline const QString kPeriodsSql = QStringLiteral(u"select [时间段] from [时间段]");
inline const QString kExamTypesSql = QStringLiteral(u"select [考试类型] from [考试类型]");

// Every title centred, every column shown, the widths from column 0 on.
void setColumnWidths(widgets::DataGrid *grid, const QList<int> &widths);

// The button runs the window's handler; an error it throws is shown and ends
// the handler (a transaction open in it rolls back).
template <class W> void connectGuarded(QAbstractButton *button, W *window, void (W::*handler)()) {
  QObject::connect(button, &QAbstractButton::clicked, window,
                   [window, handler] { app::guarded([&] { (window->*handler)(); }); });
}

} // namespace grades
