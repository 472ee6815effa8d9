#include "shell/main.h"

#include "app/context.h"
#include "app/permission.h"
#include "app/schoolmsDM.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/outlookbar.h"
#include "shell/backselect.h"
#include "shell/bqxx.h"
#include "shell/changemm.h"
#include "shell/icons.h"
#include "shell/login.h"
#include "shell/relogin.h"
#include "shell/srf.h"
#include "shell/userinfo.h"
#include "shell/xtjs.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString kTitle = QStringLiteral(u"禾鸣学校管理系统6.1版     学校名称：");

// One function of the main window: its menu item and its side-bar twin.
struct Item {
  const char *menuName;
  const char16_t *menuCaption;
  int section; // from 0
  const char16_t *sideCaption;
  const char16_t *functionName; // nullptr: not gated
  void (TmainForm::*menuHandler)();
  void (TmainForm::*sideHandler)();
};

const Item kItems[] = {
    {"N9", u"班级登记", 0, u"班级登记", u"班级登记", &TmainForm::N9Click,
     &TmainForm::fcOutlookBar1OutlookList1Items0Click},
    {"N10", u"课程登记", 0, u"课程登记", u"课程登记", &TmainForm::N10Click,
     &TmainForm::fcOutlookBar1OutlookList1Items1Click},
    {"N11", u"宿舍登记", 0, u"宿舍登记", u"宿舍登记", &TmainForm::N11Click,
     &TmainForm::fcOutlookBar1OutlookList1Items2Click},
    {"N12", u"部门登记", 0, u"部门登记", u"部门登记", &TmainForm::N12Click,
     &TmainForm::fcOutlookBar1OutlookList1Items3Click},
    {"N13", u"其它", 0, u"其它", u"其它", &TmainForm::N13Click,
     &TmainForm::fcOutlookBar1OutlookList1Items4Click},
    {"N14", u"员工档案管理", 1, u"员工档案基本信息", u"员工档案基本信息", &TmainForm::N14Click,
     &TmainForm::fcOutlookBar1OutlookList2Items0Click},
    {"N15", u"学生档案管理", 1, u"学生档案基本信息", u"学生档案基本信息", &TmainForm::N15Click,
     &TmainForm::fcOutlookBar1OutlookList2Items1Click},
    {"N16", u"员工变动管理", 2, u"员工变动管理", u"员工变动管理", &TmainForm::N16Click,
     &TmainForm::fcOutlookBar1OutlookList3Items0Click},
    {"N17", u"学生变动管理", 2, u"学生变动管理", u"学生变动管理", &TmainForm::N17Click,
     &TmainForm::fcOutlookBar1OutlookList3Items1Click},
    {"N20", u"成绩录入", 3, u"成绩录入", u"成绩录入", &TmainForm::N20Click,
     &TmainForm::fcOutlookBar1OutlookList4Items0Click},
    {"N21", u"成绩查询", 3, u"成绩查询", u"成绩查询", &TmainForm::N21Click,
     &TmainForm::fcOutlookBar1OutlookList4Items1Click},
    {"N22", u"成绩统计", 3, u"成绩统计", u"成绩统计", &TmainForm::N22Click,
     &TmainForm::fcOutlookBar1OutlookList4Items2Click},
    {"N23", u"不及格名单", 3, u"不及格名单", u"不及格名单", &TmainForm::N23Click,
     &TmainForm::fcOutlookBar1OutlookList4Items3Click},
    {"N24", u"学生单科名次", 3, u"学生单科名次", u"学生单科名次", &TmainForm::N24Click,
     &TmainForm::fcOutlookBar1OutlookList4Items4Click},
    {"N25", u"学生总分名次", 3, u"学生总分名次", u"学生总分名次", &TmainForm::N25Click,
     &TmainForm::fcOutlookBar1OutlookList4Items5Click},
    {"N26", u"成绩通知单", 3, u"成绩通知单", u"成绩通知单", &TmainForm::N26Click,
     &TmainForm::fcOutlookBar1OutlookList4Items6Click},
    {"N18", u"员工考勤管理", 4, u"员工考勤管理", u"员工考勤管理", &TmainForm::N18Click,
     &TmainForm::fcOutlookBar1OutlookList5Items0Click},
    {"N19", u"学生考勤管理", 4, u"学生考勤管理", u"学生考勤管理", &TmainForm::N19Click,
     &TmainForm::fcOutlookBar1OutlookList5Items1Click},
    {"N40", u"学生报名", 5, u"学生报名", u"学生报名", &TmainForm::N40Click,
     &TmainForm::fcOutlookBar1OutlookList6Items0Click},
    {"N41", u"支出费用", 5, u"支出费用", u"支出费用", &TmainForm::N41Click,
     &TmainForm::fcOutlookBar1OutlookList6Items1Click},
    {"N27", u"员工培训", 5, u"员工培训", u"员工培训", &TmainForm::N27Click,
     &TmainForm::fcOutlookBar1OutlookList6Items2Click},
    {"N28", u"学生体检", 5, u"学生体检", u"学生体检", &TmainForm::N28Click,
     &TmainForm::fcOutlookBar1OutlookList6Items3Click},
    {"N29", u"任课管理", 5, u"任课管理", u"任课管理", &TmainForm::N29Click,
     &TmainForm::fcOutlookBar1OutlookList6Items4Click},
    {"N30", u"员工奖惩管理", 5, u"员工奖惩管理", u"员工奖惩管理", &TmainForm::N30Click,
     &TmainForm::fcOutlookBar1OutlookList6Items5Click},
    {"N31", u"学生奖惩管理", 5, u"学生奖惩管理", u"学生奖惩管理", &TmainForm::N31Click,
     &TmainForm::fcOutlookBar1OutlookList6Items6Click},
    {"N32", u"操作权限", 6, u"操作权限", u"操作权限", &TmainForm::N32Click,
     &TmainForm::fcOutlookBar1OutlookList7Items0Click},
    {"N33", u"数据备份", 6, u"数据备份", u"数据备份", &TmainForm::N33Click,
     &TmainForm::fcOutlookBar1OutlookList7Items1Click},
    {"N34", u"数据恢复", 6, u"数据恢复", u"数据恢复", &TmainForm::N34Click,
     &TmainForm::fcOutlookBar1OutlookList7Items2Click},
    {"N35", u"数据压缩", 6, u"数据压缩", u"数据压缩", &TmainForm::N35Click,
     &TmainForm::fcOutlookBar1OutlookList7Items3Click},
    {"N36", u"数据清理", 6, u"数据清理", u"数据清理", &TmainForm::N36Click,
     &TmainForm::fcOutlookBar1OutlookList7Items4Click},
    {"N37", u"版权信息", 7, u"版权信息", nullptr, &TmainForm::N37Click,
     &TmainForm::fcOutlookBar1OutlookList8Items0Click},
    {"N39", u"系统介绍", 7, u"系统介绍", nullptr, &TmainForm::N39Click,
     &TmainForm::fcOutlookBar1OutlookList8Items1Click},
};

// Menu headings and side-bar sections, in the same order.
const char16_t *const kHeadings[] = {u"基本信息", u"人事档案管理", u"人事变动管理", u"学生成绩管理",
                                     u"考勤管理", u"其它管理",     u"系统维护",     u"系统信息"};
const char16_t *const kSections[] = {u"基本信息", u"档案管理", u"人事变动", u"学生成绩",
                                     u"考勤管理", u"其它管理", u"系统维护", u"系统信息"};
const QColor kSectionColours[] = {QColor(0x2e, 0x7d, 0x32), QColor(0x15, 0x65, 0xc0),
                                  QColor(0x6a, 0x1b, 0x9a), QColor(0xc6, 0x28, 0x28),
                                  QColor(0xef, 0x6c, 0x00), QColor(0x00, 0x83, 0x8f),
                                  QColor(0x45, 0x5a, 0x64), QColor(0x79, 0x55, 0x48)};

template <class T> void showWindow() {
  if (T *w = app::window<T>())
    dialogs::showModal(w);
}

} // namespace

TmainForm::TmainForm(QWidget *parent) : QMainWindow(parent) {
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);

  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  ToolBar1->setIconSize(QSize(32, 32));
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  ToolBar1->toggleViewAction()->setEnabled(false);
  ToolBar1->toggleViewAction()->setVisible(false);
  addToolBar(Qt::TopToolBarArea, ToolBar1);
  ToolButton1 = addToolButton(QStringLiteral("ToolButton1"), QStringLiteral(u"更改密码"),
                              shell::tileIcon(QStringLiteral(u"密"), QColor(0x15, 0x65, 0xc0)));
  ToolButton2 = addToolButton(QStringLiteral("ToolButton2"), QStringLiteral(u"  背景图片  "),
                              shell::tileIcon(QStringLiteral(u"图"), QColor(0x2e, 0x7d, 0x32)));
  ToolButton3 = addToolButton(QStringLiteral("ToolButton3"), QStringLiteral(u"学校信息"),
                              shell::tileIcon(QStringLiteral(u"校"), QColor(0xef, 0x6c, 0x00)));
  ToolButton4 = addToolButton(QStringLiteral("ToolButton4"), QStringLiteral(u"换班登录"),
                              shell::tileIcon(QStringLiteral(u"换"), QColor(0x6a, 0x1b, 0x9a)));
  ToolButton5 = addToolButton(QStringLiteral("ToolButton5"), QStringLiteral(u"退出系统"),
                              shell::tileIcon(QStringLiteral(u"退"), QColor(0xc6, 0x28, 0x28)));
  connect(ToolButton1, &QToolButton::clicked, this, &TmainForm::ToolButton1Click);
  connect(ToolButton2, &QToolButton::clicked, this, &TmainForm::ToolButton2Click);
  connect(ToolButton3, &QToolButton::clicked, this, &TmainForm::ToolButton3Click);
  connect(ToolButton4, &QToolButton::clicked, this, &TmainForm::ToolButton4Click);
  connect(ToolButton5, &QToolButton::clicked, this, &TmainForm::ToolButton5Click);

  auto *central = new QWidget(this);
  central->setObjectName(QStringLiteral("Panel1"));
  auto *row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  fcOutlookBar1 = new widgets::OutlookBar(central);
  fcOutlookBar1->setObjectName(QStringLiteral("fcOutlookBar1"));
  fcOutlookBar1->setFixedWidth(150);
  Image1 = new QLabel(central);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setScaledContents(true);
  Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  Image1->setAutoFillBackground(true);
  QPalette ground = Image1->palette();
  ground.setColor(QPalette::Window, QColor(0xe8, 0xee, 0xf4));
  Image1->setPalette(ground);
  row->addWidget(fcOutlookBar1);
  row->addWidget(Image1, 1);
  setCentralWidget(central);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  const int widths[] = {400, 160, 300};
  for (int i = 0; i < 3; ++i) {
    m_panels[i] = new QLabel(StatusBar1);
    m_panels[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
    m_panels[i]->setFixedWidth(widths[i]);
    m_panels[i]->setFrameShape(QFrame::StyledPanel);
    m_panels[i]->setFrameShadow(QFrame::Sunken);
    StatusBar1->addWidget(m_panels[i]);
  }
  m_panels[0]->setText(QStringLiteral(u" 禾鸣学校管理系统 · 学籍、人事、考勤与成绩的日常管理"));
  setStatusBar(StatusBar1);

  buildMenuAndSideBar();
  resize(1024, 700);
}

QToolButton *TmainForm::addToolButton(const QString &name, const QString &caption,
                                      const QIcon &icon) {
  auto *b = new QToolButton(ToolBar1);
  b->setObjectName(name);
  b->setText(caption);
  b->setIcon(icon);
  b->setIconSize(QSize(32, 32));
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  b->setAutoRaise(true);
  b->setFixedSize(79, 51);
  b->setFocusPolicy(Qt::NoFocus);
  ToolBar1->addWidget(b);
  return b;
}

void TmainForm::buildMenuAndSideBar() {
  QMenuBar *bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  QMenu *menus[std::size(kHeadings)] = {};
  for (std::size_t i = 0; i < std::size(kHeadings); ++i) {
    menus[i] = bar->addMenu(QString::fromUtf16(kHeadings[i]));
    menus[i]->setObjectName(QStringLiteral("N%1").arg(i + 1));
    fcOutlookBar1->addSection(QString::fromUtf16(kSections[i]));
  }
  for (const Item &item : kItems) {
    QAction *a = menus[item.section]->addAction(QString::fromUtf16(item.menuCaption));
    a->setObjectName(QString::fromLatin1(item.menuName));
    connect(a, &QAction::triggered, this, item.menuHandler);
    const QString side = QString::fromUtf16(item.sideCaption);
    QToolButton *b = fcOutlookBar1->addItem(
        item.section, side, shell::tileIcon(side.left(1), kSectionColours[item.section]));
    connect(b, &QToolButton::clicked, this, item.sideHandler);
  }
  QAction *input = bar->addAction(QStringLiteral(u"输入法"));
  input->setObjectName(QStringLiteral("N42"));
  connect(input, &QAction::triggered, this, &TmainForm::N42Click);
  fcOutlookBar1->setCurrentSection(0);
}

void TmainForm::setSchoolName(const QString &name) {
  setWindowTitle(kTitle + name);
  m_panels[2]->setText(QStringLiteral(u" 本软件使用单位：") + name);
}

void TmainForm::showOperator(const QString &name) {
  m_panels[1]->setText(QStringLiteral(u" 操作人员：") + name);
}

QString TmainForm::panelText(int panel) const {
  return panel >= 0 && panel < 3 ? m_panels[panel]->text() : QString();
}

bool TmainForm::setBackgroundPicture(const QString &path) {
  QPixmap picture;
  if (!path.isEmpty() && QFileInfo(path).isFile())
    picture.load(path);
  if (picture.isNull()) {
    Image1->clear();
    return false;
  }
  Image1->setPixmap(picture);
  return true;
}

void TmainForm::runGated(const QString &functionName) {
  if (!security::CheckPermission(functionName, security::refusalMessage(functionName), this))
    return;
  app::ctx().windows().runFunction(functionName);
}

void TmainForm::N9Click() { runGated(QStringLiteral(u"班级登记")); }
void TmainForm::N10Click() { runGated(QStringLiteral(u"课程登记")); }
void TmainForm::N11Click() { runGated(QStringLiteral(u"宿舍登记")); }
void TmainForm::N12Click() { runGated(QStringLiteral(u"部门登记")); }
void TmainForm::N13Click() { runGated(QStringLiteral(u"其它")); }
void TmainForm::N14Click() { runGated(QStringLiteral(u"员工档案基本信息")); }
void TmainForm::N15Click() { runGated(QStringLiteral(u"学生档案基本信息")); }
void TmainForm::N16Click() { runGated(QStringLiteral(u"员工变动管理")); }
void TmainForm::N17Click() { runGated(QStringLiteral(u"学生变动管理")); }
void TmainForm::N20Click() { runGated(QStringLiteral(u"成绩录入")); }
void TmainForm::N21Click() { runGated(QStringLiteral(u"成绩查询")); }
void TmainForm::N22Click() { runGated(QStringLiteral(u"成绩统计")); }
void TmainForm::N23Click() { runGated(QStringLiteral(u"不及格名单")); }
void TmainForm::N24Click() { runGated(QStringLiteral(u"学生单科名次")); }
void TmainForm::N25Click() { runGated(QStringLiteral(u"学生总分名次")); }
void TmainForm::N26Click() { runGated(QStringLiteral(u"成绩通知单")); }
void TmainForm::N18Click() { runGated(QStringLiteral(u"员工考勤管理")); }
void TmainForm::N19Click() { runGated(QStringLiteral(u"学生考勤管理")); }
void TmainForm::N40Click() { runGated(QStringLiteral(u"学生报名")); }
void TmainForm::N41Click() { runGated(QStringLiteral(u"支出费用")); }
void TmainForm::N27Click() { runGated(QStringLiteral(u"员工培训")); }
void TmainForm::N28Click() { runGated(QStringLiteral(u"学生体检")); }
void TmainForm::N29Click() { runGated(QStringLiteral(u"任课管理")); }
void TmainForm::N30Click() { runGated(QStringLiteral(u"员工奖惩管理")); }
void TmainForm::N31Click() { runGated(QStringLiteral(u"学生奖惩管理")); }
void TmainForm::N32Click() { runGated(QStringLiteral(u"操作权限")); }
void TmainForm::N33Click() { runGated(QStringLiteral(u"数据备份")); }
void TmainForm::N34Click() { runGated(QStringLiteral(u"数据恢复")); }
void TmainForm::N35Click() { runGated(QStringLiteral(u"数据压缩")); }
void TmainForm::N36Click() { runGated(QStringLiteral(u"数据清理")); }
void TmainForm::fcOutlookBar1OutlookList1Items0Click() { N9Click(); }
void TmainForm::fcOutlookBar1OutlookList1Items1Click() { N10Click(); }
void TmainForm::fcOutlookBar1OutlookList1Items2Click() { N11Click(); }
void TmainForm::fcOutlookBar1OutlookList1Items3Click() { N12Click(); }
void TmainForm::fcOutlookBar1OutlookList1Items4Click() { N13Click(); }
void TmainForm::fcOutlookBar1OutlookList2Items0Click() { N14Click(); }
void TmainForm::fcOutlookBar1OutlookList2Items1Click() { N15Click(); }
void TmainForm::fcOutlookBar1OutlookList3Items0Click() { N16Click(); }
void TmainForm::fcOutlookBar1OutlookList3Items1Click() { N17Click(); }
void TmainForm::fcOutlookBar1OutlookList4Items0Click() { N20Click(); }
void TmainForm::fcOutlookBar1OutlookList4Items1Click() { N21Click(); }
void TmainForm::fcOutlookBar1OutlookList4Items2Click() { N22Click(); }
void TmainForm::fcOutlookBar1OutlookList4Items3Click() { N23Click(); }
void TmainForm::fcOutlookBar1OutlookList4Items4Click() { N24Click(); }
void TmainForm::fcOutlookBar1OutlookList4Items5Click() { N25Click(); }
void TmainForm::fcOutlookBar1OutlookList4Items6Click() { N26Click(); }
void TmainForm::fcOutlookBar1OutlookList5Items0Click() { N18Click(); }
void TmainForm::fcOutlookBar1OutlookList5Items1Click() { N19Click(); }
void TmainForm::fcOutlookBar1OutlookList6Items0Click() { N40Click(); }
void TmainForm::fcOutlookBar1OutlookList6Items1Click() { N41Click(); }
void TmainForm::fcOutlookBar1OutlookList6Items2Click() { N27Click(); }
void TmainForm::fcOutlookBar1OutlookList6Items3Click() { N28Click(); }
void TmainForm::fcOutlookBar1OutlookList6Items4Click() { N29Click(); }
void TmainForm::fcOutlookBar1OutlookList6Items5Click() { N30Click(); }
void TmainForm::fcOutlookBar1OutlookList6Items6Click() { N31Click(); }
void TmainForm::fcOutlookBar1OutlookList7Items0Click() { N32Click(); }
void TmainForm::fcOutlookBar1OutlookList7Items1Click() { N33Click(); }
void TmainForm::fcOutlookBar1OutlookList7Items2Click() { N34Click(); }
void TmainForm::fcOutlookBar1OutlookList7Items3Click() { N35Click(); }
void TmainForm::fcOutlookBar1OutlookList7Items4Click() { N36Click(); }
void TmainForm::fcOutlookBar1OutlookList8Items0Click() { N37Click(); }
void TmainForm::fcOutlookBar1OutlookList8Items1Click() { N39Click(); }

void TmainForm::N37Click() { showWindow<TbqxxForm>(); }
void TmainForm::N39Click() { showWindow<TxtjsForm>(); }
void TmainForm::N42Click() {
  if (auto *w = app::window<TsrfForm>()) {
    w->ensureListed();
    dialogs::showModal(w);
  }
}

void TmainForm::ToolButton1Click() {
  if (auto *w = app::window<TchangemmForm>()) {
    w->prepare(app::ctx().currentOperator());
    dialogs::showModal(w);
  }
}

void TmainForm::ToolButton2Click() { showWindow<TBackSelectForm>(); }

void TmainForm::ToolButton3Click() {
  if (auto *w = app::window<TuserinfoForm>()) {
    w->loadFields(shell::readSchoolInfo());
    dialogs::showModal(w);
  }
}

void TmainForm::ToolButton4Click() {
  if (auto *w = app::window<TreloginForm>()) {
    w->prepare();
    dialogs::showModal(w);
  }
}

void TmainForm::ToolButton5Click() { close(); }

void TmainForm::closeEvent(QCloseEvent *event) {
  if (m_exiting) {
    event->accept();
    return;
  }
  if (dialogs::message(this, QStringLiteral(u"您确定退出本系统吗？"), QStringLiteral(u"提示信息"),
                       dialogs::Icon::Question,
                       dialogs::Buttons::OkCancel) != dialogs::Answer::Ok) {
    event->ignore();
    return;
  }
  m_exiting = true;
  ExitBackup();
  event->accept();
  if (auto *login = app::window<TLoginForm>())
    login->close();
}

void TmainForm::ExitBackup() {
  app::Context &c = app::ctx();
  c.dm().mainADOC->close();
  shell::exitBackup(c.databasePath(), c.config().exitBackupFolder(), m_clock);
}
