/*
 * Builds the about box: icon, title and version on top, then a note, the terms of use and one
 * button that closes it. The constructor does all the work; the texts are fixed and nothing is
 * read from the database or settings.
 */
#include "shell/bqxx.h"

#include "app/guarded.h"
#include "shell/icons.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TbqxxForm::TbqxxForm(QWidget *parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral(u"版权信息"));
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(
      shell::tileIcon(QStringLiteral(u"禾"), QColor(0x1d, 0x5f, 0x9e)).pixmap(64, 64));
  Label1 = new QLabel(QStringLiteral(u"禾鸣学校管理系统"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont big = Label1->font();
  // Relative to the label's default font, so the title keeps its lead when that font is larger.
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  Label1->setFont(big);
  Label2 = new QLabel(QStringLiteral(u"版本 6.1\n学校办公室的学籍、人事、考勤与成绩管理"), this);
  Label2->setObjectName(QStringLiteral("Label2"));

  GroupBox1 = new QGroupBox(QStringLiteral(u"说明"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  Label3 = new QLabel(QStringLiteral(u"本软件以 Qt 与 SQLCipher 构建，数据以加密文件保存在本机。"),
                      GroupBox1);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setWordWrap(true);
  auto *groupLayout = new QVBoxLayout(GroupBox1);
  groupLayout->addWidget(Label3);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  // The memo has no label of its own; this name is what a screen reader can announce for it.
  Memo1->setAccessibleName(QStringLiteral(u"使用条款"));
  // The fifteen days of kept copies are plain text here, not taken from a setting, so a change to
  // that period has to be repeated in this string.
  Memo1->setPlainText(
      QStringLiteral(u"使用条款\n"
                     u"1. 本软件供学校办公室管理本校的学籍、人事、考勤与成绩资料使用。\n"
                     u"2. 各项功能须经超级用户授权后方可使用；请妥善保管各自的操作密码。\n"
                     u"3. 数据库文件已加密，请定期使用“数据备份”将数据保存到其他磁盘；"
                     u"每次退出系统时，程序另在备份文件夹中保留最近十五天的数据副本。\n"
                     u"4. 因误操作、未及时备份或硬件故障造成的数据损失，请先以备份文件恢复。"));
  Memo1->setMinimumSize(440, 190);

  BitBtn1 = new QPushButton(QStringLiteral(u"确定"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  app::connectGuarded(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

  auto *head = new QHBoxLayout;
  head->addWidget(Image1, 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->addWidget(Label1);
  texts->addWidget(Label2);
  head->addLayout(texts, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  auto *top = new QVBoxLayout(this);
  top->setContentsMargins(18, 16, 18, 14);
  top->addLayout(head);
  top->addWidget(GroupBox1);
  top->addWidget(Memo1);
  top->addLayout(buttons);
  // Comes last because the size hint is only complete once the layout holds the widgets with their
  // texts.
  setFixedSize(sizeHint());
}
