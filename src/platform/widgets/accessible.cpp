#include "platform/widgets/accessible.h"

#include "platform/widgets/dateedit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>

namespace widgets {

namespace {

bool needsName(const QWidget *w) {
  if (qobject_cast<const QLineEdit *>(w))
    // The edit of a combo box or spin box is read out with its owner.
    return !qobject_cast<const QComboBox *>(w->parentWidget()) &&
           !qobject_cast<const QAbstractSpinBox *>(w->parentWidget());
  return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w) ||
         qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractSlider *>(w) ||
         qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w);
}

// The caption of a label or of a check or radio button; empty for others.
QString caption(QWidget *w) {
  QString text;
  if (auto *l = qobject_cast<QLabel *>(w))
    text = l->text();
  else if (auto *b = qobject_cast<QAbstractButton *>(w))
    text = b->text();
  text.remove(u'&');
  text.remove(u'：');
  text.remove(u':');
  return text.simplified();
}

// The widgets in front of w in its row of a grid or box layout, nearest first.
QList<QWidget *> before(QWidget *w) {
  QWidget *parent = w->parentWidget();
  if (!parent)
    return {};
  QList<QLayout *> layouts = parent->findChildren<QLayout *>();
  if (parent->layout())
    layouts.prepend(parent->layout());
  for (QLayout *layout : layouts) {
    const int at = layout->indexOf(w);
    if (at < 0)
      continue;
    QList<QWidget *> out;
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
      int row, column, rowSpan, columnSpan;
      grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
      for (int c = column - 1; c >= 0; --c)
        if (QLayoutItem *item = grid->itemAtPosition(row, c); item && item->widget())
          out << item->widget();
    } else {
      for (int i = at - 1; i >= 0; --i)
        if (QWidget *x = layout->itemAt(i)->widget())
          out << x;
    }
    return out;
  }
  return {};
}

// The name of w from the caption in front of it (or its tool tip); *label is
// the label that caption is on, if it is one.
QString derivedName(QWidget *w, QLabel **label) {
  if (!w->toolTip().isEmpty())
    return w->toolTip();
  const QList<QWidget *> front = before(w);
  for (int i = 0; i < front.size(); ++i) {
    const QString text = caption(front[i]);
    if (text.isEmpty())
      continue;
    *label = qobject_cast<QLabel *>(front[i]);
    // A one-character link such as "至" between two dates is read with the
    // caption in front of it: "出生日期 至".
    if (text.size() == 1)
      for (int j = i + 1; j < front.size(); ++j)
        if (const QString more = caption(front[j]); !more.isEmpty())
          return more + u' ' + text;
    return text;
  }
  return {};
}

} // namespace

QString accessibleName(QWidget *w) {
  QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
  return a ? a->text(QAccessible::Name).trimmed() : QString();
}

void nameControls(QWidget *window) {
  const QList<QWidget *> all = window->findChildren<QWidget *>();
  for (QWidget *w : all) {
    if (!w->accessibleName().isEmpty())
      continue;
    if (auto *b = qobject_cast<QAbstractButton *>(w); b && !caption(b).isEmpty()) {
      // A caption padded with blanks ("考勤类型 ") is read without them.
      if (caption(b) != b->text())
        b->setAccessibleName(caption(b));
      continue;
    }
    const bool named =
        needsName(w) || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QTabWidget *>(w);
    // A combo box's own name would be its current value ("女"), an edit's its
    // buddy's caption with the colon: the caption in front of them is meant.
    if (!named || (!qobject_cast<QComboBox *>(w) && !qobject_cast<QLineEdit *>(w) &&
                   !accessibleName(w).isEmpty()))
      continue;
    QLabel *label = nullptr;
    QString name = derivedName(w, &label);
    // A grid or a set of pages without a caption is the window's subject.
    if (name.isEmpty() && (qobject_cast<QAbstractItemView *>(w) || qobject_cast<QTabWidget *>(w)))
      name = window->windowTitle();
    if (!name.isEmpty())
      w->setAccessibleName(name);
  }
  // A date edit's calendar button says whose calendar it opens.
  for (DateEdit *d : window->findChildren<DateEdit *>())
    if (QAction *drop = d->findChild<QAction *>(QStringLiteral("dropDown"));
        drop && !accessibleName(d).isEmpty())
      drop->setText(QStringLiteral(u"选择") + accessibleName(d));
  // A screen reader on this desktop hears a combo box by its value and its
  // caption from the label that is for it: the caption in front of a combo
  // box that no label is for becomes that label.
  const QList<QLabel *> labels = window->findChildren<QLabel *>();
  for (QComboBox *c : window->findChildren<QComboBox *>()) {
    if (std::any_of(labels.begin(), labels.end(), [c](QLabel *l) { return l->buddy() == c; }))
      continue;
    QLabel *label = nullptr;
    derivedName(c, &label);
    if (label && !label->buddy()) {
      label->setBuddy(c);
    } else if (!label && c->parentWidget() && !accessibleName(c).isEmpty()) {
      // A box captioned by something that cannot be a label (a query's
      // criterion check box) gets a label of its own that is never shown,
      // so that its caption is read with it as with every other box.
      auto *caption = new QLabel(accessibleName(c), c->parentWidget());
      caption->setObjectName(c->objectName() + QStringLiteral("Caption"));
      caption->setTextFormat(Qt::PlainText);
      caption->hide();
      caption->setBuddy(c);
    }
  }
  // The edit of an editable combo box is read out by the box's name.
  for (QComboBox *c : window->findChildren<QComboBox *>())
    if (QLineEdit *e = c->lineEdit(); e && accessibleName(e).isEmpty())
      e->setAccessibleName(accessibleName(c));
}

} // namespace widgets
