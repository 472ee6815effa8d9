#pragma once
// What the grade windows share: the statements that fill their choice lists,
// the column widths of their grids counted from column 0, and buttons whose
// errors are shown and end the action.
#include "app/application.h"

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <initializer_list>
#include <utility>

class QComboBox;
class QWidget;
namespace widgets {
class DataGrid;
class StringGrid;
} // namespace widgets

namespace grades {

inline const QString kClassesSql = QStringLiteral(u"select [班级名称] from [班级]");
inline const QString kCoursesSql = QStringLiteral(u"select [课程名称] from [课程]");
inline const QString kPeriodsSql = QStringLiteral(u"select [时间段] from [时间段]");
inline const QString kExamTypesSql = QStringLiteral(u"select [考试类型] from [考试类型]");

// Every title centred, every column shown, the widths from column 0 on.
void setColumnWidths(widgets::DataGrid *grid, const QList<int> &widths);

// The choices checked in order: for the first whose trimmed text is empty,
// its message (title "提示信息", error icon), the focus on it, and false.
bool requireChoices(QWidget *window, std::initializer_list<std::pair<QComboBox *, QString>> checks);

// The roster of a class: 8 rows of cells 150 wide and 16 high, filled column
// by column (student i in column i div 8, row i mod 8), as many columns as
// that needs (one when empty).
inline constexpr int kRosterRows = 8;
void setUpRoster(widgets::StringGrid *grid);
void fillRoster(widgets::StringGrid *grid, const QStringList &entries);
// A roster cell: "[" number "]" name, or the name alone for an empty number.
QString rosterEntry(const QString &number, const QString &name);
// The number and the name a roster cell stands for.
std::pair<QString, QString> rosterStudent(const QString &entry);

// The button runs the window's handler; an error it throws is shown and ends
// the handler (a transaction open in it rolls back).
template <class W> void connectGuarded(QAbstractButton *button, W *window, void (W::*handler)()) {
  QObject::connect(button, &QAbstractButton::clicked, window,
                   [window, handler] { app::guarded([&] { (window->*handler)(); }); });
}

} // namespace grades
