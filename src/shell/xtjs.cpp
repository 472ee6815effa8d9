/*
 * Shows a fixed introduction text in a read-only box under a red heading, with one button that
 * closes the window. Everything is built in the constructor; nothing is loaded or stored.
 */
#include "shell/xtjs.h"

#include "app/guarded.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TxtjsForm::TxtjsForm(QWidget *parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral(u"软件简介"));
  Label1 = new QLabel(QStringLiteral(u"禾鸣学校管理系统介绍"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont f = Label1->font();
  // Relative to the default font: 9 points become 14.
  f.setPointSize(f.pointSize() + 5);
  f.setBold(true);
  Label1->setFont(f);
  QPalette red = Label1->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  Label1->setPalette(red);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Gives the text box the tooltip colours of the current palette, so it follows the desktop's
  // colours instead of fixed ones.
  QPalette tip = Memo1->palette();
  tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
  tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
  Memo1->setPalette(tip);
  Memo1->setPlainText(QStringLiteral(
      u"    禾鸣学校管理系统是供学校办公室日常使用的管理软件，操作人员登录后，"
      u"在超级用户授予的权限内使用各项功能。系统的功能分为八组：基本信息，包括班级登记、"
      u"课程登记、宿舍登记、部门登记以及考勤类型、考试类型和时间段等其它设置；人事档案管理，"
      u"包括员工档案管理和学生档案管理；人事变动管理，包括员工变动管理和学生变动管理；"
      u"学生成绩管理，包括成绩录入、成绩查询、成绩统计、不及格名单、学生单科名次、"
      u"学生总分名次和成绩通知单；考勤管理，包括员工考勤管理和学生考勤管理；其它管理，"
      u"包括学生报名、支出费用、员工培训、学生体检、任课管理、员工奖惩管理和学生奖惩管理；"
      u"系统维护，包括操作权限、数据备份、数据恢复、数据压缩和数据清理；系统信息，"
      u"包括版权信息和系统介绍。各类信息均可按多个条件组合查询，查询结果可以预览和打印。"));
  // Must be set before sizeHint() is taken below, since the dialog's size is derived from it.
  Memo1->setMinimumSize(460, 220);

  BitBtn1 = new QPushButton(QStringLiteral(u"关闭"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  app::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TxtjsForm::BitBtn1Click);

  auto *buttons = new QHBoxLayout;
  // Equal stretches on both sides keep the button centred.
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addStretch(1);
  auto *top = new QVBoxLayout(this);
  top->setContentsMargins(18, 16, 18, 14);
  top->addWidget(Label1, 0, Qt::AlignHCenter);
  top->addWidget(Memo1, 1);
  top->addLayout(buttons);
  // Comes last because the hint is complete only when the layout holds all its parts; the window
  // cannot be resized afterwards.
  setFixedSize(sizeHint());
}

void TxtjsForm::BitBtn1Click() { accept(); }
