/*
 * Adds spreadsheet-style paste and fill-down to a grade grid, along with its refusal messages and
 * status line. GradeGridKeys filters the grid's key presses; paste and fillDown each collect row
 * and value pairs without touching the data, and apply then writes them through the grid's dataset
 * in one transaction. Any check that fails returns before apply, so a refused paste changes
 * nothing.
 */
#include "grades/gradegrid.h"

#include "app/application.h"
#include "app/context.h"
#include "app/guarded.h"
#include "app/schoolmsDM.h"
#include "grades/grademodel.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/datagrid.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace grades {

void refuseNumber(QWidget *parent, const QString &column, int row, const QString &text) {
  const QString where = row > 0 ? u"第%1行的"_s.arg(row) : QString();
  dialogs::error(parent, u"%1%2“%3”不是数字，请输入数字！"_s.arg(where, column, text.trimmed()));
}

void showRefusals(widgets::DataGrid *grid, QWidget *parent) {
  app::connectGuarded(grid->source(), &db::DatasetModel::refused, parent,
                      [grid, parent](const QModelIndex &i, const QString &text) {
                        // Model rows count from 0, while the message counts from 1 and keeps 0 for
                        // no row.
                        refuseNumber(
                            parent,
                            grid->source()->headerData(i.column(), Qt::Horizontal).toString(),
                            i.row() + 1, text);
                      });
}

GradeGridKeys::GradeGridKeys(widgets::DataGrid *grid, QList<int> pasteColumns,
                             QList<int> fillColumns, int nameColumn)
    : QObject(grid), m_grid(grid), m_pasteColumns(std::move(pasteColumns)),
      m_fillColumns(std::move(fillColumns)), m_nameColumn(nameColumn) {
  // The filter is also a child of the grid, so Qt deletes it together with the grid.
  grid->installEventFilter(this);
}

bool GradeGridKeys::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_grid && event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->matches(QKeySequence::Paste)) {
      app::guarded([this] { paste(QApplication::clipboard()->text()); });
      // Returning true consumes the key even when the paste was refused, so the grid doesn't
      // handle it as well.
      return true;
    }
    if (key->key() == Qt::Key_D && key->modifiers() == Qt::ControlModifier) {
      app::guarded([this] { fillDown(); });
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

// Writing moves the dataset's current record, so the position is remembered first and restored
// after the commit. Each row is posted before the next is selected.
void GradeGridKeys::apply(int column, const QList<std::pair<int, QVariant>> &values) {
  db::Query *ds = m_grid->source()->dataset();
  const int back = ds->recNo();
  db::Transaction t(*app::dm().mainADOC);
  for (const auto &[row, value] : values) {
    ds->setRecNo(row);
    ds->setField(column, value);
    ds->post();
  }
  t.commit();
  ds->setRecNo(back);
}

bool GradeGridKeys::paste(const QString &text) {
  // An open cell editor is committed first, so its text can't later overwrite the pasted value.
  m_grid->commitEditing();
  db::Query *ds = m_grid->source()->dataset();
  const QModelIndex at = m_grid->currentIndex();
  if (!ds || !ds->isOpen() || ds->isEmpty() || !at.isValid())
    return false;
  const int column = at.column();
  const QString columnName = ds->fieldName(column);
  if (!m_pasteColumns.contains(column)) {
    dialogs::error(m_grid->window(), u"只能粘贴到成绩列，请先选中要粘贴的第一个成绩格！"_s);
    return false;
  }
  // Copied columns usually end in a line break: "80\r\n90\r\n" splits into "80", "90" and an empty
  // line, which is dropped, leaving two scores. Blank lines between scores stay, since removing
  // them would shift later scores to the wrong students.
  QStringList lines = QString(text).remove(u'\r').split(u'\n');
  while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
    lines.removeLast();
  if (lines.isEmpty())
    return false;
  const int first = at.row();
  // With 7 records and row index 3 current, 5 lines would need 8 rows and are refused; the message
  // then says that 4 rows remain from row 4.
  if (first + lines.size() > ds->recordCount()) {
    dialogs::error(
        m_grid->window(),
        u"粘贴的成绩有%1行，从第%2行起名单只有%3行，本次粘贴没有改动任何成绩！"_s.arg(lines.size())
            .arg(first + 1)
            .arg(ds->recordCount() - first));
    return false;
  }
  QList<std::pair<int, QVariant>> values;
  for (int i = 0; i < lines.size(); ++i) {
    const QString cell = lines[i].section(u'\t', 0, 0);
    QVariant v;
    const QString who = u"第%1行（%2）的%3"_s.arg(first + i + 1).arg(
        db::Query::displayText(ds->value(first + i, m_nameColumn)), columnName);
    if (!db::DatasetModel::toNumber(ds->fields().value(column).kind, cell, v)) {
      dialogs::error(m_grid->window(),
                     u"%1“%2”不是数字，本次粘贴没有改动任何成绩！"_s.arg(who, cell.trimmed()));
      return false;
    }
    // A number can still be refused, for instance when negative. A score above the usual highest
    // is not questioned here.
    if (const QString problem = scoreProblem(who, v.toDouble()); !problem.isEmpty()) {
      dialogs::error(m_grid->window(), problem + u"本次粘贴没有改动任何成绩！"_s);
      return false;
    }
    values.push_back({first + i, v});
  }
  apply(column, values);
  return true;
}

// The current cell only chooses the column; the value comes from the topmost selected cell of that
// column, and selected cells in other columns are ignored.
bool GradeGridKeys::fillDown() {
  m_grid->commitEditing();
  db::Query *ds = m_grid->source()->dataset();
  const QModelIndex at = m_grid->currentIndex();
  if (!ds || !ds->isOpen() || !at.isValid() || !m_fillColumns.contains(at.column()))
    return false;
  const int column = at.column();
  QList<int> rows;
  for (const QModelIndex &i : m_grid->selectionModel()->selectedIndexes())
    if (i.column() == column)
      rows << i.row();
  // Qt returns selected indexes in no guaranteed order. Sorted, a selection of rows 5, 2 and 3
  // copies the value of row 2 into rows 3 and 5.
  std::sort(rows.begin(), rows.end());
  // A single cell has nothing below it to fill.
  if (rows.size() < 2)
    return false;
  const QVariant value = ds->value(rows.first(), column);
  QList<std::pair<int, QVariant>> values;
  for (int i = 1; i < rows.size(); ++i)
    values.push_back({rows[i], value});
  apply(column, values);
  return true;
}

QString gradeStatus(const db::Query &scratch) {
  const int score = scratch.fieldIndex(u"成绩"_s), absent = scratch.fieldIndex(u"缺考标志"_s);
  const int rows = scratch.isOpen() ? scratch.recordCount() : 0;
  int entered = 0, absences = 0, zero = 0;
  for (int r = 0; r < rows && score >= 0 && absent >= 0; ++r) {
    // Absence is tested first, so an absent student counts as absent whatever score is stored.
    // Each row falls into exactly one count: scores 80, 0 and an absence give one entered, one
    // zero and one absent.
    if (scratch.value(r, absent).toBool())
      ++absences;
    else if (scratch.value(r, score).toDouble() != 0)
      ++entered;
    else
      ++zero;
  }
  return u"共%1人，已录入%2人，缺考%3人，仍为0分%4人"_s.arg(rows).arg(entered).arg(absences).arg(
      zero);
}

} // namespace grades
