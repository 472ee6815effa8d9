/*
 * Turns declared fields and criteria into Qt controls, and the controls' content into values and
 * query conditions. For a field, create makes the control, show fills it from a stored value, and
 * on saving fillEmpty comes before read, whose result tells whether the value may be used. For a
 * criterion, create makes the controls, tickOnChange ties them to their check box, and condition
 * appends to the caller's list or refuses the input. The kind objects are shared and hold no state
 * of a window: everything entered lives in the controls, found by object name, so a name must
 * match its declaration.
 */
#include "browse/kinds.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "browse/controls.h"
#include "platform/db/filter.h"
#include "platform/db/query.h"
#include "platform/text/width.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/named.h"
#include "platform/widgets/spinedit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace browse {

namespace {

template <class T> T *named(T *w, const QString &name) {
  w->setObjectName(name);
  return w;
}

// Without a key family no filter is installed and the edit takes any key, so read still has to
// check what was typed or pasted.
QLineEdit *lineEdit(QWidget *parent, const QString &name,
                    std::optional<widgets::KeyFamily> family) {
  QLineEdit *e = widgets::edit(parent, name);
  if (family)
    widgets::installKeyFilter(e, *family);
  return e;
}

// ---- fields -----------------------------------------------------------------

class TextKind : public FieldKind {
public:
  QWidget *create(QWidget *parent, const Field &f) const override {
    return lineEdit(parent, f.control, f.keyFamily);
  }
  bool isEdit() const override { return true; }
};

// Only reading differs from plain text: full-width forms are folded, so "１２３" is stored as "123".
// TextCriterion folds what is searched for in the same way; changing one without the other would
// make equal numbers miss each other.
class CodeKind : public TextKind {
public:
  bool read(const QWidget *c, QVariant &value) const override {
    value = text::foldWidth(controlText(c)).trimmed();
    return true;
  }
};

class MemoKind : public FieldKind {
public:
  QWidget *create(QWidget *parent, const Field &f) const override {
    auto *m = named(new QPlainTextEdit(parent), f.control);
    // Tab leaves the memo for the next control instead of inserting a tab character, so the window
    // can be walked by keyboard.
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setTabChangesFocus(true);
    return m;
  }
  bool isEdit() const override { return true; }
};

// An empty number is made "0" in the control itself, not in read: the conversions of the derived
// kinds fail on empty text. A caller that skips fillEmpty would therefore see a field left blank
// refused as not being a number.
class NumberKind : public TextKind {
public:
  void fillEmpty(QWidget *c) const override {
    if (controlText(c).trimmed().isEmpty())
      setControlText(c, QStringLiteral("0"));
  }
};

class IntegerKind : public NumberKind {
public:
  QWidget *create(QWidget *parent, const Field &f) const override {
    return lineEdit(parent, f.control, f.keyFamily.value_or(widgets::KeyFamily::WholeNumber));
  }
  // NULL and 0 look the same here, both empty. After fillEmpty and read both come back as 0, so a
  // NULL does not survive opening and saving a row.
  void show(QWidget *c, const QVariant &v) const override {
    setControlText(c,
                   v.isNull() || v.toLongLong() == 0 ? QString() : QString::number(v.toLongLong()));
  }
  // The result has the type qint64 but must fit an int: "3000000000" is refused, and so is "12.5".
  // On failure value has been overwritten with 0, so the caller has to look at the result before
  // using it.
  bool read(const QWidget *c, QVariant &value) const override {
    bool ok = false;
    const int n = text::numberText(controlText(c)).toInt(&ok);
    value = qint64(n);
    return ok;
  }
  QString typeWord() const override { return QStringLiteral(u"整数"); }
};

class DecimalKind : public NumberKind {
public:
  QWidget *create(QWidget *parent, const Field &f) const override {
    // A key family given in the declaration wins; the decimal filter is only the fallback.
    return lineEdit(parent, f.control, f.keyFamily.value_or(widgets::KeyFamily::Decimal));
  }
  // Two decimals, or every decimal a value has beyond them (to 15
  // significant digits, below which a double holds only noise): a row opened
  // for a change and saved again keeps its amounts.
  void show(QWidget *c, const QVariant &v) const override {
    const double d = v.toDouble();
    if (v.isNull() || d == 0.0)
      return setControlText(c, QString());
    // Going through 15 digits and back removes binary noise before the decimals are counted: 0.1 +
    // 0.2 is held as 0.30000000000000004, becomes "0.3" here, and is shown as "0.30" below. The
    // 'f' format keeps an exponent out of the text.
    const QString exact = QString::number(QString::number(d, 'g', 15).toDouble(), 'f',
                                          QLocale::FloatingPointShortest);
    const qsizetype point = exact.indexOf(u'.');
    // The characters after the point decide. "12.345" has 6 - 2 - 1 = 3 of them and is shown in
    // full; "12.5" has one and becomes "12.50"; "1200" has no point and becomes "1200.00".
    setControlText(c,
                   point >= 0 && exact.size() - point - 1 > 2 ? exact : QString::number(d, 'f', 2));
  }
  // The C locale makes the point the decimal separator whatever the system's settings, matching
  // the text that show writes.
  bool read(const QWidget *c, QVariant &value) const override {
    bool ok = false;
    value = QLocale::c().toDouble(text::numberText(controlText(c)), &ok);
    return ok;
  }
  QString typeWord() const override { return QStringLiteral(u"数字"); }
};

class DateKind : public FieldKind {
public:
  QWidget *create(QWidget *parent, const Field &f) const override {
    return widgets::dateEdit(parent, f.control);
  }
  void show(QWidget *c, const QVariant &v) const override {
    static_cast<widgets::DateEdit *>(c)->setDate(v.toDate());
  }
  // An empty edit gives a null value and not an invalid date, so the column can be saved as NULL.
  // Value is set before the date is judged and means nothing when the result is false.
  bool read(const QWidget *c, QVariant &value) const override {
    auto *e = static_cast<const widgets::DateEdit *>(c);
    value = e->isEmpty() ? QVariant() : QVariant(e->date());
    return e->hasValidDate();
  }
  QString typeWord() const override { return QStringLiteral(u"日期"); }
};

class PickKind : public FieldKind {
public:
  QWidget *create(QWidget *parent, const Field &f) const override {
    widgets::ComboBox *c = widgets::combo(parent, f.control);
    c->addItems(f.items);
    // Qt selects the first entry when items are added to an empty combo box. Without this line a
    // new row would start with a choice nobody made.
    c->setCurrentIndex(-1);
    return c;
  }
  // A value the list no longer holds shows (marked) and saves unchanged.
  void show(QWidget *c, const QVariant &v) const override {
    showStoredValue(static_cast<QComboBox *>(c), db::Query::displayText(v));
  }
};

// The spin box keeps its number within 0 to 9999, so read has no failing case and no type word is
// needed. NULL is shown as 0.
class SpinKind : public FieldKind {
public:
  QWidget *create(QWidget *parent, const Field &f) const override {
    auto *n = named(new widgets::SpinEdit(parent), f.control);
    n->setRange(0, 9999);
    return n;
  }
  void show(QWidget *c, const QVariant &v) const override {
    static_cast<QSpinBox *>(c)->setValue(v.toInt());
  }
  bool read(const QWidget *c, QVariant &value) const override {
    value = qint64(static_cast<const QSpinBox *>(c)->value());
    return true;
  }
};

// A check box has two states only: NULL is shown unticked and is read back as false.
class BoolKind : public FieldKind {
public:
  QWidget *create(QWidget *parent, const Field &f) const override {
    return widgets::checkBox(parent, f.control, QString());
  }
  void show(QWidget *c, const QVariant &v) const override {
    static_cast<QCheckBox *>(c)->setChecked(v.toBool());
  }
  bool read(const QWidget *c, QVariant &value) const override {
    value = static_cast<const QCheckBox *>(c)->isChecked();
    return true;
  }
};

// ---- criteria ---------------------------------------------------------------

using Op = db::Condition::Op;

// Serves two matches. A contains search needs both the criterion's own m_fuzzy and the window's
// fuzzy setting; if either is false the text must be equal. With both true "12" becomes Like
// "*12*", otherwise Equal "12".
class TextCriterion : public CriterionKind {
public:
  explicit TextCriterion(bool fuzzy) : m_fuzzy(fuzzy) {}
  bool condition(QWidget *window, const Criterion &c, bool fuzzy,
                 QList<db::Condition> &out) const override {
    QString text = controlText(window->findChild<QWidget *>(c.control)).trimmed();
    if (isCodeColumn(c.column)) // stored in the ordinary form
      text = text::foldWidth(text).trimmed();
    const bool contains = m_fuzzy && fuzzy;
    if (isNameColumn(c.column)) { // by pinyin as well: "zs", "zhangsan"
      out.push_back({c.column, Op::Pinyin, contains ? u'*' + text + u'*' : text});
      return true;
    }
    // This comes before the type checks on purpose: part of a number or date, such as "2020-", is
    // a fair contains search though it is no valid value by itself.
    if (contains) {
      out.push_back({c.column, Op::Like, u'*' + text + u'*'});
      return true;
    }
    // Equal to a number or a date: the text must be one, else refused before
    // the list is touched.
    if (c.columnKind == schema::Kind::Integer || c.columnKind == schema::Kind::Number) {
      bool ok = false;
      QLocale::c().toDouble(text, &ok);
      if (!ok)
        return refuse(window, c.control, notAValue(c.column, text, QStringLiteral(u"数字")));
    } else if (c.columnKind == schema::Kind::Date &&
               !QDate::fromString(text, widgets::DateEdit::format()).isValid()) {
      return refuse(window, c.control, notAValue(c.column, text, QStringLiteral(u"日期")));
    }
    out.push_back({c.column, Op::Equal, text});
    return true;
  }

private:
  bool m_fuzzy;
};

// Either end may be left empty, which leaves the range open on that side; with both empty the
// criterion succeeds and adds no condition.
class DateRangeCriterion : public CriterionKind {
public:
  QWidget *create(QWidget *parent, const Criterion &c) const override {
    auto *range = new QWidget(parent);
    auto *h = new QHBoxLayout(range);
    h->setContentsMargins(0, 0, 0, 0);
    widgets::DateEdit *from = widgets::dateEdit(range, c.control);
    widgets::DateEdit *to = widgets::dateEdit(range, c.control2);
    // Read out with the criterion's caption: "出生日期", "出生日期 至".
    from->setAccessibleName(c.caption.trimmed());
    to->setAccessibleName(c.caption.trimmed() + QStringLiteral(u" 至"));
    h->addWidget(from, 1);
    h->addWidget(new QLabel(QStringLiteral(u"至"), range));
    h->addWidget(to, 1);
    return range;
  }
  // The ends are handled in order, so when the to-date is refused the from-date's condition may
  // already be in out. The list is usable only when the result is true.
  bool condition(QWidget *window, const Criterion &c, bool,
                 QList<db::Condition> &out) const override {
    const QString names[2] = {c.control, c.control2};
    const Op ops[2] = {Op::GreaterEqual, Op::LessEqual};
    for (int i = 0; i < 2; ++i) {
      auto *e = window->findChild<widgets::DateEdit *>(names[i]);
      if (e->isEmpty())
        continue;
      if (!e->hasValidDate())
        return refuse(window, names[i],
                      notAValue(c.column, e->text().trimmed(), QStringLiteral(u"日期")));
      out.push_back({c.column, ops[i], e->date().toString(widgets::DateEdit::format())});
    }
    return true;
  }
};

// Captions, radio names and operators are three parallel lists joined by index: 0 greater, 1
// equal, 2 less. Reordering one of them alone would make a button select the wrong comparison.
class CompareCriterion : public CriterionKind {
public:
  QWidget *create(QWidget *parent, const Criterion &c) const override {
    auto *group = new QWidget(parent);
    auto *h = new QHBoxLayout(group);
    h->setContentsMargins(0, 0, 0, 0);
    const char16_t *captions[3] = {u"大于", u"等于", u"小于"};
    for (int i = 0; i < 3; ++i)
      h->addWidget(named(new QRadioButton(QString::fromUtf16(captions[i]), group), c.radios[i]));
    QLineEdit *value = lineEdit(group, c.control, c.keyFamily);
    value->setAccessibleName(c.caption.trimmed()); // not the caption of the radio before it
    h->addWidget(value, 1);
    return group;
  }
  // The base class empties the value only. Ticking the middle button also releases the other two,
  // since radio buttons with the same parent exclude one another.
  void reset(QWidget *window, const Criterion &c) const override {
    CriterionKind::reset(window, c);
    window->findChild<QRadioButton *>(c.radios[1])->setChecked(true);
  }
  bool condition(QWidget *window, const Criterion &c, bool,
                 QList<db::Condition> &out) const override {
    // The number is converted only to test it; the condition carries the normalised text, so no
    // digits are lost through a double. Empty text is refused as well, because a ticked comparison
    // needs a value.
    const QString text = text::numberText(controlText(window->findChild<QWidget *>(c.control)));
    bool ok = false;
    QLocale::c().toDouble(text, &ok);
    if (!ok)
      return refuse(window, c.control, notAValue(c.column, text, QStringLiteral(u"数字")));
    const Op ops[3] = {Op::Greater, Op::Equal, Op::Less};
    // Equality holds when no button is checked, in line with what reset selects.
    Op op = Op::Equal;
    for (int i = 0; i < 3; ++i)
      if (window->findChild<QRadioButton *>(c.radios[i])->isChecked())
        op = ops[i];
    out.push_back({c.column, op, text});
    return true;
  }
};

} // namespace

void FieldKind::show(QWidget *control, const QVariant &value) const {
  setControlText(control, db::Query::displayText(value));
}

// Serves the kinds whose text needs no conversion, memos and pick lists among them. It cannot
// fail, and an empty control gives empty text; a required field has to be checked elsewhere.
bool FieldKind::read(const QWidget *control, QVariant &value) const {
  value = controlText(control).trimmed();
  return true;
}

// The instances are built on the first call and live until the program ends, so callers may keep
// the reference. As windows share them, a kind must not store anything about a control. Text also
// serves as the fallback after the switch.
const FieldKind &fieldKind(Kind kind) {
  static const TextKind text;
  static const CodeKind code;
  static const MemoKind memo;
  static const IntegerKind integer;
  static const DecimalKind decimal;
  static const DateKind date;
  static const PickKind pick;
  static const BoolKind boolean;
  static const SpinKind spin;
  switch (kind) {
  case Kind::Code:
    return code;
  case Kind::Memo:
    return memo;
  case Kind::Spin:
    return spin;
  case Kind::Integer:
    return integer;
  case Kind::Decimal:
    return decimal;
  case Kind::Date:
    return date;
  case Kind::Pick:
    return pick;
  case Kind::Bool:
    return boolean;
  case Kind::Text:
    break;
  }
  return text;
}

// The prefix of the declared control name decides: "ComboBox..." gives a combo box, any other name
// an edit with its key filter.
QWidget *CriterionKind::create(QWidget *parent, const Criterion &c) const {
  if (!c.control.startsWith(QLatin1String("ComboBox")))
    return lineEdit(parent, c.control, c.keyFamily);
  // Typing allowed; a list from the database refills itself when dropped down.
  // What is typed is the criterion as it stands: no completion from the list
  // (which would turn "初" into "初一(1)班" and its letter case into the
  // entry's).
  widgets::ComboBox *combo = widgets::combo(parent, c.control, true);
  combo->setCompleter(nullptr);
  combo->addItems(c.items);
  combo->setCurrentIndex(-1);
  if (!c.listSql.isEmpty()) {
    // The statement is copied into the handler, which runs long after this call and must not
    // depend on the criterion still being there.
    const QString sql = c.listSql;
    combo->onDropDown = [combo, sql] { app::dm().fillList(combo, sql); };
  }
  return combo;
}

// Call it after create, since the controls are looked up by name. Both ends of a pair are read on
// each change, so clearing the from-date keeps the tick while the to-date has text. The signals
// also fire for text set by code, so emptying a filled control clears the tick too. With box as
// the context object the connections end with it.
void CriterionKind::tickOnChange(QWidget *window, const Criterion &c, QCheckBox *box) const {
  QWidget *first = window->findChild<QWidget *>(c.control);
  QWidget *second = c.control2.isEmpty() ? nullptr : window->findChild<QWidget *>(c.control2);
  auto tick = [box, first, second] {
    bool any = !controlText(first).trimmed().isEmpty();
    if (second)
      any = any || !controlText(second).trimmed().isEmpty();
    box->setChecked(any);
  };
  // A missing second control is null; qobject_cast passes null through, so it is simply not
  // connected.
  for (QWidget *w : {first, second}) {
    if (auto *e = qobject_cast<QLineEdit *>(w))
      QObject::connect(e, &QLineEdit::textChanged, box, tick);
    else if (auto *cb = qobject_cast<QComboBox *>(w))
      QObject::connect(cb, &QComboBox::currentTextChanged, box, tick);
  }
}

void CriterionKind::reset(QWidget *window, const Criterion &c) const {
  emptyControl(window->findChild<QWidget *>(c.control));
  if (!c.control2.isEmpty())
    emptyControl(window->findChild<QWidget *>(c.control2));
}

// Fuzzy and exact are one class with a different flag, and Exact ignores the window's fuzzy
// setting altogether.
const CriterionKind &criterionKind(Match match) {
  static const TextCriterion fuzzy(true), exact(false);
  static const DateRangeCriterion range;
  static const CompareCriterion compare;
  switch (match) {
  case Match::Fuzzy:
    return fuzzy;
  case Match::DateRange:
    return range;
  case Match::Compare:
    return compare;
  case Match::Exact:
    break;
  }
  return exact;
}

const FieldKind &Field::behaviour() const { return fieldKind(kind); }
const CriterionKind &Criterion::behaviour() const { return criterionKind(match); }

// Defined beside the kinds, which decide what a field's control is.
QStringList ListTable::emptiedAfterAddControls() const {
  // A declared list replaces the derived one entirely, it is not added to it. Otherwise texts,
  // codes, memos and numbers are emptied, while dates, picks, spin boxes and check boxes keep
  // their content for the next row.
  if (!emptiedAfterAdd.isEmpty())
    return emptiedAfterAdd;
  QStringList out;
  for (const Field &f : fields)
    if (f.behaviour().isEdit())
      out << f.control;
  return out;
}

} // namespace browse
