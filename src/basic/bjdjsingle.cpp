#include "basic/bjdjsingle.h"

#include "basic/bjsz.h"
#include "basic/lists.h"
#include "browse/formparts.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/keyfilter.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace browse;

TbjdjsingleForm::TbjdjsingleForm(QWidget *parent) : EntryWindow(basic::classList(), parent) {
  setWindowTitle(QStringLiteral(u"班级信息登记"));
  setFixedSize(436, 238);
  auto *panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  auto *grid = new QGridLayout(panel);
  Edit1 = parts::edit(panel, "Edit1");
  Edit2 = parts::edit(panel, "Edit2");
  Edit3 = parts::edit(panel, "Edit3");
  ComboBox1 = parts::combo(panel, "ComboBox1");
  Edit4 = parts::edit(panel, "Edit4");
  Edit5 = parts::edit(panel, "Edit5");
  ComboBox2 = parts::combo(panel, "ComboBox2");
  Edit6 = parts::edit(panel, "Edit6");
  parts::labelled(grid, 0, 0, QStringLiteral(u"班级编号："), Edit1);
  parts::labelled(grid, 0, 1, QStringLiteral(u"班级名称："), Edit2);
  parts::labelled(grid, 1, 0, QStringLiteral(u"年    段："), Edit3);
  parts::labelled(grid, 1, 1, QStringLiteral(u"类    别："), ComboBox1);
  parts::labelled(grid, 2, 0, QStringLiteral(u"班 主 任："), Edit4);
  parts::labelled(grid, 2, 1, QStringLiteral(u"班级人数："), Edit5);
  parts::labelled(grid, 3, 0, QStringLiteral(u"系    组："), ComboBox2);
  parts::labelled(grid, 4, 0, QStringLiteral(u"备    注："), Edit6, 2);
  widgets::installKeyFilter(Edit5, widgets::KeyFamily::WholeNumber);

  QPushButton *ok = parts::button(this, "BitBtn1", QStringLiteral(u"确定"));
  QPushButton *cancel = parts::button(this, "BitBtn2", QStringLiteral(u"取消"));
  BitBtn3 = parts::button(this, "BitBtn3", QStringLiteral(u"设置"));
  connect(BitBtn3, &QPushButton::clicked, this, &TbjdjsingleForm::BitBtn3Click);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(panel);
  layout->addWidget(parts::buttonRow(this, {ok, cancel, BitBtn3}));
  finishSetup();
}

void TbjdjsingleForm::BitBtn3Click() { app::window<TbjszForm>()->run(); }
