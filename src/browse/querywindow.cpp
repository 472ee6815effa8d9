#include "browse/querywindow.h"

#include "browse/bjdj.h"
#include "browse/controls.h"
#include "platform/db/filter.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/enternext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <tuple>

namespace browse {

QueryWindow::QueryWindow(ListDescriptor &list, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_list(list) {}

QWidget *QueryWindow::control(const QString &name) const { return findChild<QWidget *>(name); }
QCheckBox *QueryWindow::check(const QString &name) const {
  return name.isEmpty() ? nullptr : findChild<QCheckBox *>(name);
}

void QueryWindow::finishSetup() {
  std::tie(BitBtn1, BitBtn2) = plainButtons(this);
  for (const Criterion &c : m_list.criteria) {
    declared<QCheckBox>(this, c.check);
    declared(this, c.control);
    if (c.kind == CriterionKind::DateRange) {
      declared<widgets::DateEdit>(this, c.control);
      declared<widgets::DateEdit>(this, c.control2);
    }
    for (const QString &r : c.compare)
      declared<QRadioButton>(this, r);
  }
  for (const QString &name : {m_list.fuzzyCheck, m_list.strictCheck})
    if (!name.isEmpty())
      declared<QCheckBox>(this, name);
  for (const DropDownFill &d : m_list.dropDowns)
    declared<widgets::ComboBox>(this, d.combo);
  if (BitBtn1)
    connect(BitBtn1, &QPushButton::clicked, this, &QueryWindow::BitBtn1Click);
  if (BitBtn2)
    connect(BitBtn2, &QPushButton::clicked, this, &QueryWindow::BitBtn2Click);

  // Typing ticks: a text criterion by its own text, a range by either date.
  for (const Criterion &c : m_list.criteria) {
    QCheckBox *box = check(c.check);
    QWidget *first = control(c.control);
    QWidget *second = c.control2.isEmpty() ? nullptr : control(c.control2);
    auto tick = [box, first, second] {
      bool any = !controlText(first).trimmed().isEmpty();
      if (second)
        any = any || !controlText(second).trimmed().isEmpty();
      box->setChecked(any);
    };
    for (QWidget *w : {first, second}) {
      if (auto *e = qobject_cast<QLineEdit *>(w))
        connect(e, &QLineEdit::textChanged, box, tick);
      else if (auto *cb = qobject_cast<QComboBox *>(w))
        connect(cb, &QComboBox::currentTextChanged, box, tick);
    }
  }
  // Pressing one of the pair clears the other; the click then toggles it.
  QCheckBox *fuzzy = check(m_list.fuzzyCheck);
  QCheckBox *strict = check(m_list.strictCheck);
  if (fuzzy && strict) {
    connect(fuzzy, &QCheckBox::pressed, strict, [strict] { strict->setChecked(false); });
    connect(strict, &QCheckBox::pressed, fuzzy, [fuzzy] { fuzzy->setChecked(false); });
  }
  for (const DropDownFill &d : m_list.dropDowns) {
    auto *combo = findChild<widgets::ComboBox *>(d.combo);
    const QString sql = d.sql;
    combo->onDropDown = [combo, sql] { app::dm().fillList(combo, sql); };
  }
  widgets::installEnterToNext(this);
}

void QueryWindow::reset() {
  for (const Criterion &c : m_list.criteria) {
    emptyControl(control(c.control));
    if (!c.control2.isEmpty())
      emptyControl(control(c.control2));
    check(c.check)->setChecked(false);
    if (c.compare.size() == 3)
      findChild<QRadioButton *>(c.compare[1])->setChecked(true);
  }
  if (QCheckBox *fuzzy = check(m_list.fuzzyCheck))
    fuzzy->setChecked(true);
  if (QCheckBox *strict = check(m_list.strictCheck))
    strict->setChecked(false);
  // What the operator types goes into the first criterion.
  if (!m_list.criteria.isEmpty())
    if (QWidget *first = control(m_list.criteria.first().control))
      first->setFocus();
}

bool QueryWindow::condition(const Criterion &c, QStringList &out) {
  const QString column = u'[' + c.column + u']';
  switch (c.kind) {
  case CriterionKind::Text:
  case CriterionKind::Exact: {
    const QString text = controlText(control(c.control)).trimmed();
    const QCheckBox *fuzzy = check(m_list.fuzzyCheck);
    if (c.kind == CriterionKind::Text && fuzzy && fuzzy->isChecked())
      out << column + QStringLiteral(" like ") + db::quoteLiteral(u'*' + text + u'*');
    else
      out << column + u'=' + db::quoteLiteral(text);
    return true;
  }
  case CriterionKind::DateRange: {
    const QString names[2] = {c.control, c.control2};
    const char *ops[2] = {">=", "<="};
    for (int i = 0; i < 2; ++i) {
      auto *e = findChild<widgets::DateEdit *>(names[i]);
      if (e->isEmpty())
        continue;
      if (!e->hasValidDate())
        return refuse(this, names[i],
                      notAValue(c.column, e->text().trimmed(), QStringLiteral(u"日期")));
      out << column + QLatin1String(ops[i]) +
                 db::quoteLiteral(e->date().toString(widgets::DateEdit::format()));
    }
    return true;
  }
  case CriterionKind::Compare: {
    const QString text = controlText(control(c.control)).trimmed();
    bool ok = false;
    QLocale::c().toDouble(text, &ok);
    if (!ok)
      return refuse(this, c.control, notAValue(c.column, text, QStringLiteral(u"数字")));
    const char *ops[3] = {">", "=", "<"};
    QString op = QStringLiteral("=");
    for (int i = 0; i < 3 && i < c.compare.size(); ++i)
      if (findChild<QRadioButton *>(c.compare[i])->isChecked())
        op = QLatin1String(ops[i]);
    out << column + op + db::quoteLiteral(text);
    return true;
  }
  }
  return true;
}

bool QueryWindow::buildFilter(QString &filter) {
  QStringList conditions;
  for (const Criterion &c : m_list.criteria)
    if (check(c.check)->isChecked() && !condition(c, conditions))
      return false;
  filter = conditions.join(QStringLiteral(" and "));
  return true;
}

void QueryWindow::BitBtn1Click() {
  // The filter is built first: a bad date or number changes nothing.
  QString filter;
  if (!buildFilter(filter))
    return;
  db::Query *ds = m_list.bound();
  if (m_list.queryKind == QueryKind::Full)
    ds->close();
  ds->setFiltered(false);
  if (!filter.isEmpty()) {
    ds->setFilter(filter);
    ds->setFiltered(true);
  }
  if (m_list.queryKind == QueryKind::Full) {
    ds->open();
    if (auto *browser = app::window<TbjdjForm>())
      browser->SetupBrowseGrid(m_list.widths);
  }
  close();
}

} // namespace browse
