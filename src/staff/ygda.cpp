/*
 * Puts two navy headings into the entry window that EntryWindow builds from staffList(), one above
 * the whole layout and one inside the field grid.
 */
#include "staff/ygda.h"

#include "staff/lists.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QLabel *heading(QWidget *parent, const char *name, const QString &text) {
  auto *l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  l->setStyleSheet(QStringLiteral("color: navy; font-weight: bold; font-size: 11pt;"));
  return l;
}
} // namespace

TygdaForm::TygdaForm(QWidget *parent) : EntryWindow(staff::staffList(), parent) {
  Label1 = heading(this, "Label1", QStringLiteral(u"员工档案基本信息"));
  Label1->setAlignment(Qt::AlignCenter);
  m_layout->insertWidget(0, Label1);
  // Row 11 of the panel is left free for it: the teaching block follows.
  Label2 = heading(Panel1, "Label2", QStringLiteral(u"教师档案信息"));
  // The base constructor has run by now, so the span takes in the columns already laid out.
  m_grid->addWidget(Label2, 11, 0, 1, m_grid->columnCount());
}
