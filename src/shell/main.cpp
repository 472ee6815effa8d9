#include "shell/main.h"

#include "app/context.h"
#include "app/functions.h"
#include "app/guarded.h"
#include "app/permission.h"
#include "app/schoolmsDM.h"
#include "platform/db/pgtools.h"
#include "platform/dialogs/dialogs.h"
#include "platform/files/picture.h"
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
#include <optional>

namespace {

const QString kTitle = QStringLiteral(u"禾鸣学校管理系统6.1版     学校名称：");

// One function of the main window: its menu item and its side-bar twin. A
// gated item runs its function; its side-bar caption is the function's name
// and its section the function's category.
struct Item {
  const char *menuName;
  std::optional<app::Function> function; // none: not gated
  const char16_t *menuCaption;           // nullptr: the function's name
  void (TmainForm::*menuHandler)();
  void (TmainForm::*sideHandler)();
};

using F = app::Function;
const Item kItems[] = {
    {"N9", F::bjdj, nullptr, &TmainForm::N9Click, &TmainForm::fcOutlookBar1OutlookList1Items0Click},
    {"N10", F::kcdj, nullptr, &TmainForm::N10Click,
     &TmainForm::fcOutlookBar1OutlookList1Items1Click},
    {"N11", F::ssdj, nullptr, &TmainForm::N11Click,
     &TmainForm::fcOutlookBar1OutlookList1Items2Click},
    {"N12", F::bmdj, nullptr, &TmainForm::N12Click,
     &TmainForm::fcOutlookBar1OutlookList1Items3Click},
    {"N13", F::qtdj, nullptr, &TmainForm::N13Click,
     &TmainForm::fcOutlookBar1OutlookList1Items4Click},
    {"N14", F::ygda, u"员工档案管理", &TmainForm::N14Click,
     &TmainForm::fcOutlookBar1OutlookList2Items0Click},
    {"N15", F::xsda, u"学生档案管理", &TmainForm::N15Click,
     &TmainForm::fcOutlookBar1OutlookList2Items1Click},
    {"N16", F::ygbd, nullptr, &TmainForm::N16Click,
     &TmainForm::fcOutlookBar1OutlookList3Items0Click},
    {"N17", F::xsbd, nullptr, &TmainForm::N17Click,
     &TmainForm::fcOutlookBar1OutlookList3Items1Click},
    {"N20", F::cjlr, nullptr, &TmainForm::N20Click,
     &TmainForm::fcOutlookBar1OutlookList4Items0Click},
    {"N21", F::xscjcx, nullptr, &TmainForm::N21Click,
     &TmainForm::fcOutlookBar1OutlookList4Items1Click},
    {"N22", F::xscjtj, nullptr, &TmainForm::N22Click,
     &TmainForm::fcOutlookBar1OutlookList4Items2Click},
    {"N23", F::bjgmd, nullptr, &TmainForm::N23Click,
     &TmainForm::fcOutlookBar1OutlookList4Items3Click},
    {"N24", F::dkmc, nullptr, &TmainForm::N24Click,
     &TmainForm::fcOutlookBar1OutlookList4Items4Click},
    {"N25", F::zfmc, nullptr, &TmainForm::N25Click,
     &TmainForm::fcOutlookBar1OutlookList4Items5Click},
    {"N26", F::cjtzd, nullptr, &TmainForm::N26Click,
     &TmainForm::fcOutlookBar1OutlookList4Items6Click},
    {"N18", F::ygkq, nullptr, &TmainForm::N18Click,
     &TmainForm::fcOutlookBar1OutlookList5Items0Click},
    {"N19", F::xskq, nullptr, &TmainForm::N19Click,
     &TmainForm::fcOutlookBar1OutlookList5Items1Click},
    {"N40", F::xsbm, nullptr, &TmainForm::N40Click,
     &TmainForm::fcOutlookBar1OutlookList6Items0Click},
    {"N41", F::zcfy, nullptr, &TmainForm::N41Click,
     &TmainForm::fcOutlookBar1OutlookList6Items1Click},
    {"N27", F::ygpx, nullptr, &TmainForm::N27Click,
     &TmainForm::fcOutlookBar1OutlookList6Items2Click},
    {"N28", F::xstj, nullptr, &TmainForm::N28Click,
     &TmainForm::fcOutlookBar1OutlookList6Items3Click},
    {"N29", F::rkgl, nullptr, &TmainForm::N29Click,
     &TmainForm::fcOutlookBar1OutlookList6Items4Click},
    {"N30", F::ygjc, nullptr, &TmainForm::N30Click,
     &TmainForm::fcOutlookBar1OutlookList6Items5Click},
    {"N31", F::xsjc, nullptr, &TmainForm::N31Click,
     &TmainForm::fcOutlookBar1OutlookList6Items6Click},
    {"N32", F::czqx, nullptr, &TmainForm::N32Click,
     &TmainForm::fcOutlookBar1OutlookList7Items0Click},
    {"N33", F::sjbf, nullptr, &TmainForm::N33Click,
     &TmainForm::fcOutlookBar1OutlookList7Items1Click},
    {"N34", F::sjhf, nullptr, &TmainForm::N34Click,
     &TmainForm::fcOutlookBar1OutlookList7Items2Click},
    {"N35", F::sjys, nullptr, &TmainForm::N35Click,
     &TmainForm::fcOutlookBar1OutlookList7Items3Click},
    {"N36", F::sjql, nullptr, &TmainForm::N36Click,
     &TmainForm::fcOutlookBar1OutlookList7Items4Click},
    {"N43", F::sjdr, nullptr, &TmainForm::N43Click,
     &TmainForm::fcOutlookBar1OutlookList7Items5Click},
    {"N44", F::jbdr, nullptr, &TmainForm::N44Click,
     &TmainForm::fcOutlookBar1OutlookList7Items6Click},
    {"N37", std::nullopt, u"版权信息", &TmainForm::N37Click,
     &TmainForm::fcOutlookBar1OutlookList8Items0Click},
    {"N39", std::nullopt, u"系统介绍", &TmainForm::N39Click,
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
  app::connectGuarded(ToolButton1, &QToolButton::clicked, this, &TmainForm::ToolButton1Click);
  app::connectGuarded(ToolButton2, &QToolButton::clicked, this, &TmainForm::ToolButton2Click);
  app::connectGuarded(ToolButton3, &QToolButton::clicked, this, &TmainForm::ToolButton3Click);
  app::connectGuarded(ToolButton4, &QToolButton::clicked, this, &TmainForm::ToolButton4Click);
  app::connectGuarded(ToolButton5, &QToolButton::clicked, this, &TmainForm::ToolButton5Click);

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
  // Tab reaches the tool bar as it reaches the side bar, and Enter or Space
  // presses the button: its functions have no menu item to take instead.
  b->setFocusPolicy(Qt::TabFocus);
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
  // Each item's caption and section, first, so that the tiles of one
  // section can differ from each other.
  QStringList names;
  QList<int> sections;
  for (const Item &item : kItems) {
    names << (item.function ? app::functionName(*item.function)
                            : QString::fromUtf16(item.menuCaption));
    const QString category = item.function
                                 ? app::function(*item.function).category
                                 : QString::fromUtf16(kSections[std::size(kSections) - 1]);
    int section = 0;
    while (QString::fromUtf16(kSections[section]) != category)
      ++section;
    sections << section;
  }
  for (qsizetype i = 0; i < names.size(); ++i) {
    const Item &item = kItems[i];
    const QString &name = names[i];
    const int section = sections[i];
    QStringList neighbours;
    for (qsizetype j = 0; j < names.size(); ++j)
      if (sections[j] == section)
        neighbours << names[j];
    QAction *a =
        menus[section]->addAction(item.menuCaption ? QString::fromUtf16(item.menuCaption) : name);
    a->setObjectName(QString::fromLatin1(item.menuName));
    app::connectGuarded(a, &QAction::triggered, this, item.menuHandler);
    QToolButton *b = fcOutlookBar1->addItem(
        section, name,
        shell::tileIcon(shell::tileGlyph(name, neighbours), kSectionColours[section]));
    app::connectGuarded(b, &QToolButton::clicked, this, item.sideHandler);
  }
  QAction *input = bar->addAction(QStringLiteral(u"输入法"));
  input->setObjectName(QStringLiteral("N42"));
  app::connectGuarded(input, &QAction::triggered, this, &TmainForm::N42Click);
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
  if (!path.isEmpty())
    picture = QPixmap::fromImage(files::loadPicture(path));
  if (picture.isNull()) {
    Image1->clear();
    return false;
  }
  Image1->setPixmap(picture);
  return true;
}

void TmainForm::runGated(app::Function function) {
  const app::FunctionInfo &f = app::function(function);
  if (!security::CheckPermission(f.name, f.refusal, this))
    return;
  // A granted function whose window is not there yet says so.
  if (!app::ctx().windows().runFunction(f.name))
    dialogs::message(this, QStringLiteral(u"该功能尚未开放。"), QStringLiteral(u"提示信息"),
                     dialogs::Icon::Information);
}

void TmainForm::N9Click() { runGated(F::bjdj); }
void TmainForm::N10Click() { runGated(F::kcdj); }
void TmainForm::N11Click() { runGated(F::ssdj); }
void TmainForm::N12Click() { runGated(F::bmdj); }
void TmainForm::N13Click() { runGated(F::qtdj); }
void TmainForm::N14Click() { runGated(F::ygda); }
void TmainForm::N15Click() { runGated(F::xsda); }
void TmainForm::N16Click() { runGated(F::ygbd); }
void TmainForm::N17Click() { runGated(F::xsbd); }
void TmainForm::N20Click() { runGated(F::cjlr); }
void TmainForm::N21Click() { runGated(F::xscjcx); }
void TmainForm::N22Click() { runGated(F::xscjtj); }
void TmainForm::N23Click() { runGated(F::bjgmd); }
void TmainForm::N24Click() { runGated(F::dkmc); }
void TmainForm::N25Click() { runGated(F::zfmc); }
void TmainForm::N26Click() { runGated(F::cjtzd); }
void TmainForm::N18Click() { runGated(F::ygkq); }
void TmainForm::N19Click() { runGated(F::xskq); }
void TmainForm::N40Click() { runGated(F::xsbm); }
void TmainForm::N41Click() { runGated(F::zcfy); }
void TmainForm::N27Click() { runGated(F::ygpx); }
void TmainForm::N28Click() { runGated(F::xstj); }
void TmainForm::N29Click() { runGated(F::rkgl); }
void TmainForm::N30Click() { runGated(F::ygjc); }
void TmainForm::N31Click() { runGated(F::xsjc); }
void TmainForm::N32Click() { runGated(F::czqx); }
void TmainForm::N33Click() { runGated(F::sjbf); }
void TmainForm::N34Click() { runGated(F::sjhf); }
void TmainForm::N35Click() { runGated(F::sjys); }
void TmainForm::N36Click() { runGated(F::sjql); }
void TmainForm::N43Click() { runGated(F::sjdr); }
void TmainForm::N44Click() { runGated(F::jbdr); }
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
void TmainForm::fcOutlookBar1OutlookList7Items5Click() { N43Click(); }
void TmainForm::fcOutlookBar1OutlookList7Items6Click() { N44Click(); }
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
    connect(w, &TuserinfoForm::schoolNameChanged, this, &TmainForm::setSchoolName,
            Qt::UniqueConnection);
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
  if (c.config().usesServer()) {
    // Several seats share the server: only a seat whose INI asks for it
    // ("ExitBackup=1") dumps the database when it exits.
    if (c.config().value(QStringLiteral("ExitBackup")).trimmed() == u"1")
      shell::exitBackupWith(
          [&](const QString &target) {
            QString error;
            const bool dumped = db::pgtools::dump(c.config().server(), target, &error);
            if (!dumped)
              qWarning("Exit backup failed: %s", qPrintable(error));
            return dumped;
          },
          c.config().exitBackupFolder(), m_clock);
    return;
  }
  shell::exitBackup(c.databasePath(), c.config().exitBackupFolder(), m_clock);
}
