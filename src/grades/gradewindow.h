#pragma once
// What the grade windows share: the statements that fill their choice lists,
// the column widths of their grids counted from column 0, and buttons whose
// errors are shown and end the action.
#include "app/guarded.h"

#include <QAbstractButton>
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;
namespace widgets {
class ComboBox;
class DataGrid;
class StringGrid;
} // namespace widgets

namespace grades {

inline const QString kClassesSql = QStringLiteral(u"select [班级名称] from [班级]");
inline const QString kCoursesSql = QStringLiteral(u"select [课程名称] from [课程]");
inline const QString kPeriodsSql = QStringLiteral(u"select [时间段] from [时间段]");
inline const QString kExamTypesSql = QStringLiteral(u"select [考试类型] from [考试类型]");
// A value that matches no student number (nor time period or exam type): a
// grid over a student's grades shows its columns and no rows.
inline const QString kNobody = QStringLiteral("XXXYYYZZZ");

// Every title centred, every column shown, the widths from column 0 on.
void setColumnWidths(widgets::DataGrid *grid, const QList<int> &widths);

// The choices checked in order: for the first whose trimmed text is empty,
// its message (title "提示信息", error icon), the focus on it, and false.
bool requireChoices(QWidget *window, std::initializer_list<std::pair<QComboBox *, QString>> checks);

// The class, time period and exam type lists filled with every value of
// [班级], [时间段] and [考试类型] in the order returned, nothing chosen.
void fillClassSet(QComboBox *classes, QComboBox *periods, QComboBox *examTypes);
// The three choices checked in that order: "班级名称不能为空！", "时间段不能为空！",
// "考试类型不能为空！".
bool requireClassSet(QWidget *window, QComboBox *classes, QComboBox *periods, QComboBox *examTypes);

// The roster of a class: 8 rows of cells 150 wide and 16 high (or the
// screen face's line height), all in view, filled column
// by column (student i in column i div 8, row i mod 8), as many columns as
// that needs (one when empty).
inline constexpr int kRosterRows = 8;
void setUpRoster(widgets::StringGrid *grid);
void fillRoster(widgets::StringGrid *grid, const QStringList &entries);
// A roster cell: "[" number "]" name, or the name alone for an empty number.
QString rosterEntry(const QString &number, const QString &name);
// The number and the name a roster cell stands for.
std::pair<QString, QString> rosterStudent(const QString &entry);
// The current students of a class ("在校") as roster entries, in the order
// the database returns them.
QStringList classRoster(const QString &className);
// The student of the roster cell under the mouse shown in the number and
// name fields (both emptied first); the number, empty when the cell is empty
// or names no number.
QString showRosterStudent(const widgets::StringGrid *grid, int column, int row, QLineEdit *number,
                          QLineEdit *name);
// The panel left of a roster: each choice under its label, the button below.
QWidget *choicePanel(QWidget *parent, std::initializer_list<std::pair<QString, QWidget *>> choices,
                     QPushButton *button);

// A window computed for one class, time period and exam type (the class
// statistics, the failing list): three read-only fields that show what its
// grid was computed for, and the three choices.
class ClassSetDialog : public QDialog {
  Q_OBJECT
public:
  explicit ClassSetDialog(QWidget *parent = nullptr);

  QLineEdit *Edit1, *Edit2, *Edit3; // what the grid was computed for
  widgets::ComboBox *ComboBox1;     // 班级名称
  widgets::ComboBox *ComboBox2;     // 时间段
  widgets::ComboBox *ComboBox3;     // 考试类型

protected:
  // The fields with their labels, in a row; the choices likewise.
  QWidget *shownPanel();
  QWidget *choicesPanel();
  // The lists filled with nothing chosen, the fields emptied.
  void prepareChoices();
  // The choices checked in order; when none is empty, copied trimmed into
  // the fields.
  bool takeChoices();
  // The choices taken, then `build` run over the fields under the wait
  // cursor; false when a choice is empty. A build that throws leaves the
  // fields as they were, with the rows of the build before.
  bool buildForChoices(const std::function<void()> &build);
};

// The button runs the window's handler; an error it throws is shown and ends
// the handler (a transaction open in it rolls back).
template <class W> void connectGuarded(QAbstractButton *button, W *window, void (W::*handler)()) {
  app::connectGuarded(button, &QAbstractButton::clicked, window, handler);
}

} // namespace grades
