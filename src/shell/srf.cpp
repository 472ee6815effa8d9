/*
 * Offers the installed input methods and stores the chosen name under the configuration key Input.
 * The list is filled on the first show, not in the constructor. Confirming closes the dialog only
 * when the value was written; the input method in use is not switched here.
 */
#include "shell/srf.h"

#include "app/context.h"
#include "app/guarded.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ime/ime.h"
#include "shell/formparts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TsrfForm::TsrfForm(QWidget *parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral(u"设置输入法"));
  Label1 = shell::label(this, "Label1", QStringLiteral(u"请选择输入法："));
  ComboBox1 = shell::dropDownList(this, "ComboBox1", 220);
  BitBtn1 = shell::button(this, "BitBtn1", QStringLiteral(u"确定"), true);
  BitBtn2 = shell::button(this, "BitBtn2", QStringLiteral(u"取消"));
  Label2 = shell::label(this, "Label2", QStringLiteral(u"注：软件重启后输入法设置生效！"));
  // Works on a copy of the label's own palette, so that only the text colour differs.
  QPalette red = Label2->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  Label2->setPalette(red);

  auto *row = new QHBoxLayout;
  row->addWidget(Label1);
  row->addWidget(ComboBox1, 1);
  auto *fields = new QVBoxLayout;
  fields->addLayout(row);
  fields->addWidget(Label2);
  shell::frameSmallDialog(this, fields, shell::buttonRow({BitBtn1, BitBtn2}));

  app::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TsrfForm::BitBtn1Click);
  app::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TsrfForm::BitBtn2Click);
}

void TsrfForm::ensureListed() {
  if (m_listed)
    return;
  // Set before the framework is asked, so another call meanwhile does not start a second fill.
  m_listed = true;
  ComboBox1->clear();
  // findText gives -1 when the stored method is not among the installed ones, and the box then
  // shows no selection.
  ComboBox1->addItems(ime::framework().installed());
  // The stored choice is shown, so that "确定" alone keeps it.
  ComboBox1->setCurrentIndex(int(ComboBox1->findText(app::ctx().config().inputMethod())));
}

void TsrfForm::showEvent(QShowEvent *event) {
  ensureListed();
  QDialog::showEvent(event);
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
