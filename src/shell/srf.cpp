#include "shell/srf.h"

#include "app/context.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ime/ime.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TsrfForm::TsrfForm(QWidget *parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral(u"设置输入法"));
  Label1 = new QLabel(QStringLiteral(u"请选择输入法："), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setEditable(false);
  ComboBox1->setMinimumWidth(220);
  BitBtn1 = new QPushButton(QStringLiteral(u"确定"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QStringLiteral(u"取消"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setAutoDefault(false);
  Label2 = new QLabel(QStringLiteral(u"注：软件重启后输入法设置生效！"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  QPalette red = Label2->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  Label2->setPalette(red);

  auto *row = new QHBoxLayout;
  row->addWidget(Label1);
  row->addWidget(ComboBox1, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addStretch(1);
  auto *top = new QVBoxLayout(this);
  top->setContentsMargins(20, 18, 20, 14);
  top->setSpacing(12);
  top->addLayout(row);
  top->addWidget(Label2);
  top->addLayout(buttons);
  setFixedSize(sizeHint());

  connect(BitBtn1, &QPushButton::clicked, this, &TsrfForm::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TsrfForm::BitBtn2Click);
  fillInputMethods();
}

void TsrfForm::fillInputMethods() {
  ComboBox1->clear();
  ComboBox1->addItems(ime::framework().installed());
  // The stored choice is shown, so that "确定" alone keeps it.
  ComboBox1->setCurrentIndex(int(ComboBox1->findText(app::ctx().config().inputMethod())));
}

void TsrfForm::BitBtn1Click() {
  // A configuration that cannot be written is said so; the window stays.
  if (!app::ctx().config().setValue(QStringLiteral("Input"), ComboBox1->currentText().trimmed())) {
    dialogs::error(this, QStringLiteral(u"无法写入配置文件，输入法设置未保存！"));
    return;
  }
  accept();
}

void TsrfForm::BitBtn2Click() { reject(); }
