/*
 * Holds the building blocks of the grade windows: choice lists with their checks, the class roster
 * grid, and a dialog base for results computed for a class, period and exam type. Roster cells
 * carry number and name as one text, which rosterEntry joins and rosterStudent splits again, so
 * the two must change together. In ClassSetDialog the choices are checked, copied into the
 * read-only fields and then used by the build; the fields therefore describe the rows on show,
 * even while the user is changing the choices.
 */
#include "grades/gradewindow.h"

#include "app/context.h"
#include "app/ysgc.h"
#include "app/schoolmsDM.h"
#include "grades/grademodel.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/named.h"
#include "platform/widgets/stringgrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>

namespace grades {

void setColumnWidths(widgets::DataGrid *grid, const QList<int> &widths) {
  grid->setupColumns({}, false);
  for (int c = 0; c < widths.size(); ++c)
    grid->setColumnWidth(c, widths[c]);
  grid->fitNumberColumns();
}

// Stops at the first empty choice, so the user gets one message at a time. Text of blanks alone
// counts as empty.
bool requireChoices(QWidget *window,
                    std::initializer_list<std::pair<QComboBox *, QString>> checks) {
  for (const auto &[box, message] : checks)
    if (box->currentText().trimmed().isEmpty()) {
      dialogs::error(window, message);
      box->setFocus();
      return false;
    }
  return true;
}

void fillClassSet(QComboBox *classes, QComboBox *periods, QComboBox *examTypes) {
  TschoolmsDMForm &dm = app::dm();
  dm.fillList(classes, kClassesSql);
  dm.fillList(periods, kPeriodsSql);
  dm.fillList(examTypes, kExamTypesSql);
  // A combo box selects its first item when it is filled; without this reset an untouched list
  // would pass requireClassSet with a value nobody chose.
  for (QComboBox *c : {classes, periods, examTypes})
    c->setCurrentIndex(-1);
}

bool requireClassSet(QWidget *window, QComboBox *classes, QComboBox *periods,
                     QComboBox *examTypes) {
  return requireChoices(window, {{classes, QStringLiteral(u"班级名称不能为空！")},
                                 {periods, QStringLiteral(u"时间段不能为空！")},
                                 {examTypes, QStringLiteral(u"考试类型不能为空！")}});
}

void setUpRoster(widgets::StringGrid *grid) {
  grid->setColumnWidths(150);
  // Rows of 16 pixels hold the original 9-point face; the screen face's
  // line needs a little more, and all 8 rows stay in view.
  const int rowHeight = std::max(16, grid->fontMetrics().height() + 2);
  grid->setRowHeights(rowHeight);
  // Room for the horizontal scroll bar is included whether or not it shows, so a class with many
  // columns does not lose its last row behind it. With rows of 16, a frame of 1 and a bar of 15
  // this gives 128 + 2 + 15 = 145.
  grid->setFixedHeight(rowHeight * kRosterRows + 2 * grid->frameWidth() +
                       grid->horizontalScrollBar()->sizeHint().height());
  grid->setSize(1, kRosterRows);
  grid->clearCells();
}

void fillRoster(widgets::StringGrid *grid, const QStringList &entries) {
  const int n = int(entries.size());
  // Division rounded up: 16 entries take 2 columns, 17 take 3, and an empty class keeps one blank
  // column.
  grid->setSize(n == 0 ? 1 : n / kRosterRows + (n % kRosterRows ? 1 : 0), kRosterRows);
  // The last column is often only partly filled: 17 entries leave 7 of its cells untouched by the
  // loop, and these must not show the class before.
  grid->clearCells();
  for (int i = 0; i < n; ++i)
    grid->setCell(i / kRosterRows, i % kRosterRows, entries[i]);
}

QString rosterEntry(const QString &number, const QString &name) {
  return number.trimmed().isEmpty() ? name : u'[' + number.trimmed() + u']' + name;
}

// For "[1024]Li" the bracket closes at 5, so the number is the 4 characters from 1 and the name
// starts at 6. The first "]" ends the number, so a number must not contain one; a later one stays
// in the name.
std::pair<QString, QString> rosterStudent(const QString &entry) {
  if (!entry.contains(u'['))
    return {QString(), entry};
  const qsizetype close = entry.indexOf(u']');
  return {entry.mid(1, close - 1), entry.mid(close + 1)};
}

QStringList classRoster(const QString &className) {
  QStringList entries;
  for (const Student &s : currentStudents(className))
    entries << rosterEntry(db::Query::displayText(s.number), db::Query::displayText(s.name));
  return entries;
}

QString showRosterStudent(const widgets::StringGrid *grid, int column, int row, QLineEdit *number,
                          QLineEdit *name) {
  number->clear();
  name->clear();
  // A negative column stands for no cell; it reads as empty text, and the fields stay cleared.
  const QString text = column >= 0 ? grid->cell(column, row) : QString();
  if (text.isEmpty())
    return {};
  const auto [n, who] = rosterStudent(text);
  number->setText(n);
  name->setText(who);
  return n;
}

// Adding the controls and the button to the layout makes them children of the panel, whatever
// parent they had before.
QWidget *choicePanel(QWidget *parent, std::initializer_list<std::pair<QString, QWidget *>> choices,
                     QPushButton *button) {
  auto *panel = new QWidget(parent);
  panel->setObjectName(QStringLiteral("Panel1"));
  auto *l = new QVBoxLayout(panel);
  for (const auto &[caption, control] : choices) {
    auto *label = new QLabel(caption, panel);
    label->setBuddy(control);
    l->addWidget(label);
    l->addWidget(control);
  }
  l->addWidget(button);
  l->addStretch();
  return panel;
}

// Creates the controls but places none of them; a derived window puts them into its layout through
// shownPanel and choicesPanel.
ClassSetDialog::ClassSetDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint) {
  Edit1 = widgets::display(this, QStringLiteral("Edit1"));
  Edit2 = widgets::display(this, QStringLiteral("Edit2"));
  Edit3 = widgets::display(this, QStringLiteral("Edit3"));
  ComboBox1 = widgets::combo(this, QStringLiteral("ComboBox1"));
  ComboBox2 = widgets::combo(this, QStringLiteral("ComboBox2"));
  ComboBox3 = widgets::combo(this, QStringLiteral("ComboBox3"));
}

namespace {
QWidget *classSetRow(QWidget *parent, QWidget *classes, QWidget *periods, QWidget *examTypes) {
  auto *row = new QWidget(parent);
  auto *grid = new QGridLayout(row);
  grid->setContentsMargins(0, 0, 0, 0);
  widgets::labelled(grid, 0, 0, QStringLiteral(u"班级名称："), classes);
  widgets::labelled(grid, 0, 1, QStringLiteral(u"时间段："), periods);
  widgets::labelled(grid, 0, 2, QStringLiteral(u"考试类型："), examTypes);
  return row;
}
} // namespace

QWidget *ClassSetDialog::shownPanel() { return classSetRow(this, Edit1, Edit2, Edit3); }

QWidget *ClassSetDialog::choicesPanel() {
  return classSetRow(this, ComboBox1, ComboBox2, ComboBox3);
}

void ClassSetDialog::prepareChoices() {
  fillClassSet(ComboBox1, ComboBox2, ComboBox3);
  for (QLineEdit *e : {Edit1, Edit2, Edit3})
    e->clear();
}

bool ClassSetDialog::takeChoices() {
  if (!requireClassSet(this, ComboBox1, ComboBox2, ComboBox3))
    return false;
  Edit1->setText(ComboBox1->currentText().trimmed());
  Edit2->setText(ComboBox2->currentText().trimmed());
  Edit3->setText(ComboBox3->currentText().trimmed());
  return true;
}

bool ClassSetDialog::buildForChoices(const std::function<void()> &build) {
  // Read before takeChoices, which overwrites the fields.
  const QStringList before = {Edit1->text(), Edit2->text(), Edit3->text()};
  if (!takeChoices())
    return false;
  // Set only after the choices are accepted, since a refused choice leaves the fields alone. When
  // `build` throws, leaving the scope puts the old texts back and the error travels on to the
  // caller.
  auto restore = qScopeGuard([&] {
    Edit1->setText(before[0]);
    Edit2->setText(before[1]);
    Edit3->setText(before[2]);
  });
  const app::WaitCursor wait;
  build();
  // Reached only when `build` has returned; from here on the new texts stay.
  restore.dismiss();
  return true;
}

} // namespace grades
