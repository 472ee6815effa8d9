#include "browse/entrywindow.h"

#include "app/application.h"
#include "browse/bjdj.h"
#include "browse/controls.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/enternext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <tuple>

namespace browse {

namespace {
bool isNumber(ValueKind k) { return k == ValueKind::Integer || k == ValueKind::Decimal; }
} // namespace

EntryWindow::EntryWindow(ListDescriptor &list, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_list(list) {}

QWidget *EntryWindow::control(const QString &name) const { return findChild<QWidget *>(name); }

void EntryWindow::finishSetup() {
  std::tie(BitBtn1, BitBtn2) = plainButtons(this);
  // Every control the declaration names is there, of its kind.
  for (const EntryField &f : m_list.fields) {
    if (f.kind == ValueKind::Date)
      declared<widgets::DateEdit>(this, f.control);
    else if (f.kind == ValueKind::Bool)
      declared<QCheckBox>(this, f.control);
    else if (f.kind == ValueKind::PickList)
      declared<QComboBox>(this, f.control);
    else
      declared(this, f.control);
  }
  for (const PickListFill &fill : m_list.pickLists)
    for (const QString &name : fill.combos)
      declared<QComboBox>(this, name);
  for (const QStringList &names :
       {m_list.addEmpties, m_list.addNoSelection, m_list.emptiedAfterAdd})
    for (const QString &name : names)
      declared(this, name);
  for (const RequiredField &r : m_list.required)
    declared(this, r.control);
  if (BitBtn1)
    connect(BitBtn1, &QPushButton::clicked, this, &EntryWindow::BitBtn1Click);
  if (BitBtn2)
    connect(BitBtn2, &QPushButton::clicked, this, &EntryWindow::BitBtn2Click);
  widgets::installEnterToNext(this);
}

void EntryWindow::fillPickLists() {
  for (const PickListFill &fill : m_list.pickLists) {
    QList<QComboBox *> combos;
    for (const QString &name : fill.combos) {
      auto *c = findChild<QComboBox *>(name);
      c->clear();
      combos << c;
    }
    for (const QString &value : app::dm().listValues(fill.sql))
      for (QComboBox *c : combos)
        c->addItem(value);
  }
}

void EntryWindow::prepareAdd() {
  for (const QString &name : m_list.addEmpties)
    emptyControl(control(name));
  for (const QString &name : m_list.addNoSelection)
    emptyControl(control(name));
  for (const AddDefault &d : m_list.addDefaults)
    setControlText(control(d.control), d.value());
}

void EntryWindow::copyRow(const db::Query &row) {
  for (const EntryField &f : m_list.fields) {
    QWidget *c = control(f.control);
    const QVariant v = row.field(f.column);
    switch (f.kind) {
    case ValueKind::Text:
    case ValueKind::PickList:
      setControlText(c, db::Query::displayText(v));
      break;
    case ValueKind::Integer:
      setControlText(c, v.isNull() || v.toLongLong() == 0 ? QString()
                                                          : QString::number(v.toLongLong()));
      break;
    case ValueKind::Decimal:
      setControlText(c, v.isNull() || v.toDouble() == 0.0 ? QString()
                                                          : QString::number(v.toDouble(), 'f', 2));
      break;
    case ValueKind::Date:
      static_cast<widgets::DateEdit *>(c)->setDate(v.toDate());
      break;
    case ValueKind::Bool:
      static_cast<QCheckBox *>(c)->setChecked(v.toBool());
      break;
    }
  }
}

bool EntryWindow::fieldValue(const EntryField &f, QVariant &value) {
  QWidget *c = control(f.control);
  const QString text = controlText(c).trimmed();
  switch (f.kind) {
  case ValueKind::Text:
  case ValueKind::PickList:
    value = text;
    return true;
  case ValueKind::Integer: {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok)
      return refuse(this, f.control, notAValue(f.column, text, QStringLiteral(u"整数")));
    value = qint64(n);
    return true;
  }
  case ValueKind::Decimal: {
    bool ok = false;
    const double d = QLocale::c().toDouble(text, &ok);
    if (!ok)
      return refuse(this, f.control, notAValue(f.column, text, QStringLiteral(u"数字")));
    value = d;
    return true;
  }
  case ValueKind::Date: {
    auto *e = static_cast<widgets::DateEdit *>(c);
    if (!e->hasValidDate())
      return refuse(this, f.control, notAValue(f.column, text, QStringLiteral(u"日期")));
    value = e->isEmpty() ? QVariant() : QVariant(e->date());
    return true;
  }
  case ValueKind::Bool:
    value = static_cast<QCheckBox *>(c)->isChecked();
    return true;
  }
  return false;
}

bool EntryWindow::collectParams(Params &params) {
  for (const EntryField &f : m_list.fields) {
    QVariant v;
    if (!fieldValue(f, v))
      return false;
    params.push_back({f.param, v});
  }
  if (!addMode)
    params.push_back({QStringLiteral("bh"), qint64(editKey)});
  return true;
}

void EntryWindow::reopenList() {
  m_list.bound()->open();
  if (auto *browser = app::window<TbjdjForm>())
    browser->SetupBrowseGrid(m_list.widths);
}

void EntryWindow::BitBtn1Click() {
  // 1. Required fields.
  for (const RequiredField &r : m_list.required)
    if (controlText(control(r.control)).trimmed().isEmpty()) {
      refuse(this, r.control, r.message);
      return;
    }
  // 2. Empty numbers show and save as 0.
  for (const EntryField &f : m_list.fields)
    if (isNumber(f.kind) && controlText(control(f.control)).trimmed().isEmpty())
      setControlText(control(f.control), QStringLiteral("0"));
  if (!validate())
    return;
  // 3-5. Every value is converted before the list is closed, so a value that
  // does not convert leaves the list and the table as they were.
  Params params;
  if (!collectParams(params))
    return;
  db::Query *ds = m_list.bound();
  ds->close();
  // 6. The statement; a failure is reported and the list shows again.
  try {
    app::dm().change(addMode ? m_list.insertSql : m_list.updateSql, params);
  } catch (const db::Error &e) {
    reopenList();
    app::Application::showError(e.message());
    return;
  }
  // 7. The list again, under the filter in force.
  reopenList();
  saved();
  // 8. Ready for the next row, or done.
  if (addMode) {
    dialogs::notice(this, m_list.successMessage);
    for (const QString &name : m_list.emptiedAfterAdd)
      emptyControl(control(name));
    if (QWidget *first = control(QStringLiteral("Edit1")))
      first->setFocus();
  } else {
    accept();
  }
}

} // namespace browse
