#include "shell/userinfo.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/enterkey.h"
#include "shell/main.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

SchoolInfo readSchoolInfo() {
  db::Query *q = app::dm().ADODS_list;
  q->close();
  q->setSQL(QStringLiteral(u"select * from [用户信息]"));
  q->open();
  SchoolInfo info;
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
  const char16_t *captions[] = {u"学校名称：", u"学校电话：", u"电子邮箱：", u"学校网址：",
                                u"学校地址："};
  QLabel **labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5};
  QLineEdit **edits[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5};
  for (int i = 0; i < 5; ++i) {
    auto *label = new QLabel(QString::fromUtf16(captions[i]), GroupBox1);
    label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    auto *edit = new QLineEdit(GroupBox1);
    edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    edit->setFixedWidth(300);
    label->setBuddy(edit);
    grid->addWidget(label, i, 0);
    grid->addWidget(edit, i, 1);
    *labels[i] = label;
    *edits[i] = edit;
  }
  BitBtn1 = new QPushButton(QStringLiteral(u"确定"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(QStringLiteral(u"取消"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  for (QPushButton *b : {BitBtn1, BitBtn2})
    b->setAutoDefault(false);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addStretch(1);
  auto *top = new QVBoxLayout(this);
  top->addWidget(GroupBox1);
  top->addLayout(buttons);
  setFixedSize(sizeHint());

  connect(BitBtn1, &QPushButton::clicked, this, &TuserinfoForm::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TuserinfoForm::BitBtn2Click);
  widgets::installEnterToNext(this);
}

void TuserinfoForm::loadFields(const shell::SchoolInfo &info) {
  Edit1->setText(info.name);
  Edit2->setText(info.phone);
  Edit3->setText(info.email);
  Edit4->setText(info.website);
  Edit5->setText(info.address);
}

void TuserinfoForm::BitBtn1Click() {
  const QString name = Edit1->text().trimmed();
  if (name.isEmpty()) {
    dialogs::notice(this, QStringLiteral(u"学校名称不能为空！"));
    Edit1->setFocus();
    return;
  }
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
  schoolName = name;
  if (auto *main = app::window<TmainForm>())
    main->setSchoolName(schoolName);
  accept();
}

void TuserinfoForm::BitBtn2Click() { reject(); }
