/*
 * Reads the school's details from [用户信息] and lets the user edit five of them. readSchoolInfo
 * fetches the row, loadFields puts it into the edits, and BitBtn1Click writes the trimmed texts
 * back. Only when a row was really updated does the form take over the new name and emit
 * schoolNameChanged. The form does not load itself: whoever opens it passes the stored values to
 * loadFields first.
 */
#include "shell/userinfo.h"

#include "app/context.h"
#include "app/guarded.h"
#include "app/ownedcursor.h"
#include "app/schoolmsDM.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/enternext.h"
#include "shell/formparts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

SchoolInfo readSchoolInfo() {
  // On a cursor of its own: the list dataset is left to the choice lists.
  app::OwnedCursor own(*app::dm().ADODS_list);
  db::Query *q = &own;
  q->setSQL(QStringLiteral(u"select * from [用户信息]"));
  q->open();
  SchoolInfo info;
  // With no row the default SchoolInfo is returned, so callers get empty texts, not an error.
  if (!q->isEmpty()) {
    q->first();
    info.name = q->fieldText(QStringLiteral(u"用户名称"));
    info.phone = q->fieldText(QStringLiteral(u"联系电话"));
    info.email = q->fieldText(QStringLiteral(u"电子邮箱"));
    info.website = q->fieldText(QStringLiteral(u"公司网址"));
    info.address = q->fieldText(QStringLiteral(u"联系地址"));
    info.picturePath = q->fieldText(QStringLiteral(u"图片路径"));
  }
  q->close();
  return info;
}

} // namespace shell

TuserinfoForm::TuserinfoForm(QWidget *parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral(u"学校信息设置"));
  GroupBox1 = new QGroupBox(QStringLiteral(u"学校信息"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto *grid = new QGridLayout(GroupBox1);
  grid->setContentsMargins(16, 16, 16, 16);
  grid->setVerticalSpacing(10);
  // The three arrays run in parallel: index 0 pairs the first caption with Label1 and Edit1.
  // loadFields and the update in BitBtn1Click rely on the same order, so a changed caption order
  // must be followed there too.
  const char16_t *captions[] = {u"学校名称：", u"学校电话：", u"电子邮箱：", u"学校网址：",
                                u"学校地址："};
  // Pointers to the member pointers, so that the loop can assign the members themselves.
  QLabel **labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5};
  QLineEdit **edits[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5};
  for (int i = 0; i < 5; ++i) {
    const QByteArray n = QByteArray::number(i + 1);
    *labels[i] =
        shell::label(GroupBox1, ("Label" + n).constData(), QString::fromUtf16(captions[i]));
    *edits[i] = shell::edit(GroupBox1, ("Edit" + n).constData());
    (*edits[i])->setFixedWidth(300);
    (*labels[i])->setBuddy(*edits[i]);
    grid->addWidget(*labels[i], i, 0);
    grid->addWidget(*edits[i], i, 1);
  }
  BitBtn1 = shell::button(this, "BitBtn1", QStringLiteral(u"确定"));
  BitBtn2 = shell::button(this, "BitBtn2", QStringLiteral(u"取消"));
  auto *fields = new QVBoxLayout;
  fields->addWidget(GroupBox1);
  shell::frameSmallDialog(this, fields, shell::buttonRow({BitBtn1, BitBtn2}));

  app::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TuserinfoForm::BitBtn1Click);
  app::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TuserinfoForm::BitBtn2Click);
  widgets::installEnterToNext(this);
}

// Leaves schoolName alone and does not show picturePath, which has no edit in this window.
void TuserinfoForm::loadFields(const shell::SchoolInfo &info) {
  Edit1->setText(info.name);
  Edit2->setText(info.phone);
  Edit3->setText(info.email);
  Edit4->setText(info.website);
  Edit5->setText(info.address);
}

void TuserinfoForm::BitBtn1Click() {
  const QString name = Edit1->text().trimmed();
  // Tested after trimming, so a name made of spaces is refused as well. The other four texts may
  // be empty.
  if (name.isEmpty()) {
    dialogs::notice(this, QStringLiteral(u"学校名称不能为空！"));
    Edit1->setFocus();
    return;
  }
  // The statement has no where clause and relies on the table holding a single row. It does not
  // name [图片路径], so the stored picture path survives a save.
  const int changed =
      app::dm().change(QStringLiteral(u"update [用户信息] set [用户名称]=:yhmc,[联系电话]=:lxdh,"
                                      u"[电子邮箱]=:dzyx,[公司网址]=:gswz,[联系地址]=:lxdz"),
                       {{QStringLiteral("yhmc"), name},
                        {QStringLiteral("lxdh"), Edit2->text().trimmed()},
                        {QStringLiteral("dzyx"), Edit3->text().trimmed()},
                        {QStringLiteral("gswz"), Edit4->text().trimmed()},
                        {QStringLiteral("lxdz"), Edit5->text().trimmed()}});
  // Without a row nothing was stored, so the title keeps the stored name.
  if (changed == 0) {
    accept();
    return;
  }
  // Set before the signal, so that a slot reading the member finds the new name already there.
  schoolName = name;
  Q_EMIT schoolNameChanged(schoolName);
  accept();
}

void TuserinfoForm::BitBtn2Click() { reject(); }
