/*
 * Builds the main window and routes its commands. One pass over the function table makes a menu
 * action and a side-bar button for each function, and both end in runGated, which checks
 * permission and then has the window registry run the function by name. The named click slots
 * reach the same point by looking their menu name or side-bar place up in the table. On a
 * confirmed exit the connection is closed before the backup is made, and then the login window is
 * closed to end the event loop.
 */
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
#include <functional>

namespace {

const QString kTitle = QStringLiteral(u"禾鸣学校管理系统6.1版     学校名称：");

// The items of the last section, the main window's own: not gated.
struct OwnItem {
  const char *menuName;
  const char16_t *caption;
  // A pointer to a member without arguments, called on this window by both the built items and
  // runSideItem.
  void (TmainForm::*handler)();
};
// The order counts: runSideItem uses the item number directly as an index into this array.
const OwnItem kOwnItems[] = {{"N37", u"版权信息", &TmainForm::N37Click},
                             {"N39", u"系统介绍", &TmainForm::N39Click}};
// Has to be a text that app::categoryIndex resolves, because the result picks the menu and the
// side-bar section for the window's own items.
const QString kOwnSection = QStringLiteral(u"系统信息");

// Picked by section number modulo the array's length of eight: section 7 takes the last colour and
// a section 8 would start again with the first.
const QColor kSectionColours[] = {QColor(0x2e, 0x7d, 0x32), QColor(0x15, 0x65, 0xc0),
                                  QColor(0x6a, 0x1b, 0x9a), QColor(0xc6, 0x28, 0x28),
                                  QColor(0xef, 0x6c, 0x00), QColor(0x00, 0x83, 0x8f),
                                  QColor(0x45, 0x5a, 0x64), QColor(0x79, 0x55, 0x48)};

// For windows that need nothing loaded or cleared beforehand. When app::window returns null the
// click does nothing.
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
  // A main window offers this action in its context menu; disabled and invisible, it cannot be
  // used to hide the tool bar.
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
  // With the Ignored policy the layout disregards the picture's own size, so a large picture
  // cannot force the window to grow; setScaledContents then stretches it to the space there is.
  Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  // The label paints this ground colour itself, so the area is still coloured while no picture is
  // set.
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
  // Panel 0 gets its fixed text below; panels 1 and 2 stay blank until showOperator and
  // setSchoolName are called.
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

  // Needs fcOutlookBar1 to exist, since sections and buttons are added to it.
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
  // Headings and sections, then the items: every function in the order of
  // the function table under its category, the window's own items last.
  QMenuBar *bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  const QList<app::Category> &categories = app::categories();
  QList<QMenu *> menus;
  // Each category adds one menu and one side-bar section in the same step, so a single category
  // index addresses both.
  for (const app::Category &c : categories) {
    menus << bar->addMenu(c.heading);
    menus.last()->setObjectName(c.menu);
    fcOutlookBar1->addSection(c.section);
  }
  // Table functions and the window's own items are brought into one form, so that one loop can
  // build them all. The list has to be complete before that loop, because each tile is chosen by
  // comparing the item with its whole section.
  struct Shown {
    int section;
    QString name, menuName, menuCaption;
    std::function<void()> run;
  };
  QList<Shown> items;
  // The lambdas keep copies of the id or the handler pointer, as they run long after this method
  // has returned.
  for (const app::FunctionInfo &f : app::functions())
    items.push_back({app::categoryIndex(f.category), f.name, f.menuItem, f.caption(),
                     [this, id = f.id] { runGated(id); }});
  for (const OwnItem &o : kOwnItems)
    items.push_back({app::categoryIndex(kOwnSection), QString::fromUtf16(o.caption),
                     QString::fromLatin1(o.menuName), QString::fromUtf16(o.caption),
                     [this, h = o.handler] { (this->*h)(); }});
  for (const Shown &item : items) {
    // The tiles of one section differ from each other.
    QStringList neighbours;
    // The item's own name is collected too; tileGlyph skips captions equal to the one it is
    // working on.
    for (const Shown &other : items)
      if (other.section == item.section)
        neighbours << other.name;
    // The menu shows the function's caption, the side bar its name; the two texts may differ.
    QAction *a = menus[item.section]->addAction(item.menuCaption);
    a->setObjectName(item.menuName);
    // The action and the side-bar button below share the same callable, so the two ways in cannot
    // drift apart.
    app::connectGuarded(a, &QAction::triggered, this, item.run);
    QToolButton *b = fcOutlookBar1->addItem(
        item.section, item.name,
        shell::tileIcon(shell::tileGlyph(item.name, neighbours),
                        kSectionColours[item.section % std::size(kSectionColours)]));
    app::connectGuarded(b, &QToolButton::clicked, this, item.run);
  }
  // Sits directly on the menu bar, after the category menus, and has no side-bar twin.
  QAction *input = bar->addAction(QStringLiteral(u"输入法"));
  input->setObjectName(QStringLiteral("N42"));
  app::connectGuarded(input, &QAction::triggered, this, &TmainForm::N42Click);
  fcOutlookBar1->setCurrentSection(0);
}

// Called after sign-in and also by the school-information window's schoolNameChanged signal, so
// title and panel change together.
void TmainForm::setSchoolName(const QString &name) {
  setWindowTitle(kTitle + name);
  m_panels[2]->setText(QStringLiteral(u" 本软件使用单位：") + name);
}

void TmainForm::showOperator(const QString &name) {
  m_panels[1]->setText(QStringLiteral(u" 操作人员：") + name);
}

QString TmainForm::panelText(int panel) const {
  // A number outside 0 to 2 gives an empty string instead of reading past the array.
  return panel >= 0 && panel < 3 ? m_panels[panel]->text() : QString();
}

bool TmainForm::setBackgroundPicture(const QString &path) {
  QPixmap picture;
  if (!path.isEmpty())
    picture = QPixmap::fromImage(files::loadPicture(path));
  // An empty path and a failed load both end here. The earlier picture is dropped too, so the old
  // one never stays behind after a false result.
  if (picture.isNull()) {
    Image1->clear();
    return false;
  }
  Image1->setPixmap(picture);
  return true;
}

// The same name serves as permission key and as registry key, so a function has to be registered
// under exactly the name it has in the table. Permission comes first: an operator who is refused
// does not get as far as the message about a missing window.
void TmainForm::runGated(app::Function function) {
  const app::FunctionInfo &f = app::function(function);
  if (!security::CheckPermission(f.name, f.refusal, this))
    return;
  // A granted function whose window is not there yet says so.
  if (!app::ctx().windows().runFunction(f.name))
    dialogs::message(this, QStringLiteral(u"该功能尚未开放。"), QStringLiteral(u"提示信息"),
                     dialogs::Icon::Information);
}

// Takes the first function whose menu name matches; an unknown name does nothing.
void TmainForm::runMenuItem(const QString &name) {
  for (const app::FunctionInfo &f : app::functions())
    if (f.menuItem == name)
      return runGated(f.id);
}

// Table functions are tried first, the window's own items last. A place that belongs to neither
// does nothing.
void TmainForm::runSideItem(int section, int item) {
  for (const app::FunctionInfo &f : app::functions()) {
    const app::SidePlace p = app::sidePlace(f.id);
    if (p.section == section && p.item == item)
      return runGated(f.id);
  }
  // The item number indexes kOwnItems as it stands, which fits as long as no table function shares
  // this section: such functions would be placed ahead of the own items and shift them down.
  if (section == app::categoryIndex(kOwnSection) && item >= 0 && item < int(std::size(kOwnItems)))
    (this->*kOwnItems[item].handler)();
}

// The named handlers of the menu items and of their side-bar twins (section
// and item counted from 1 and 0) run what the function table puts there.
#define MENU_ITEM(name)                                                                            \
  void TmainForm::name##Click() { runMenuItem(QStringLiteral(#name)); }
// SIDE_ITEM(2, 1) defines fcOutlookBar1OutlookList2Items1Click, which calls runSideItem(1, 1): the
// section drops by one, the item stays.
#define SIDE_ITEM(section, item)                                                                   \
  void TmainForm::fcOutlookBar1OutlookList##section##Items##item##Click() {                        \
    runSideItem(section - 1, item);                                                                \
  }
// MENU_ITEM(N9) defines N9Click, which calls runMenuItem("N9"). The macros supply just the bodies;
// the slots are declared one by one in the header, and the two lists have to agree for the program
// to compile and link.
MENU_ITEM(N9)
MENU_ITEM(N10)
MENU_ITEM(N11)
MENU_ITEM(N12)
MENU_ITEM(N13)
MENU_ITEM(N14)
MENU_ITEM(N15)
MENU_ITEM(N16)
MENU_ITEM(N17)
MENU_ITEM(N20)
MENU_ITEM(N21)
MENU_ITEM(N22)
MENU_ITEM(N23)
MENU_ITEM(N24)
MENU_ITEM(N25)
MENU_ITEM(N26)
MENU_ITEM(N18)
MENU_ITEM(N19)
MENU_ITEM(N40)
MENU_ITEM(N41)
MENU_ITEM(N27)
MENU_ITEM(N28)
MENU_ITEM(N29)
MENU_ITEM(N30)
MENU_ITEM(N31)
MENU_ITEM(N32)
MENU_ITEM(N33)
MENU_ITEM(N34)
MENU_ITEM(N35)
MENU_ITEM(N36)
MENU_ITEM(N43)
MENU_ITEM(N44)
SIDE_ITEM(1, 0)
SIDE_ITEM(1, 1)
SIDE_ITEM(1, 2)
SIDE_ITEM(1, 3)
SIDE_ITEM(1, 4)
SIDE_ITEM(2, 0)
SIDE_ITEM(2, 1)
SIDE_ITEM(3, 0)
SIDE_ITEM(3, 1)
SIDE_ITEM(4, 0)
SIDE_ITEM(4, 1)
SIDE_ITEM(4, 2)
SIDE_ITEM(4, 3)
SIDE_ITEM(4, 4)
SIDE_ITEM(4, 5)
SIDE_ITEM(4, 6)
SIDE_ITEM(5, 0)
SIDE_ITEM(5, 1)
SIDE_ITEM(6, 0)
SIDE_ITEM(6, 1)
SIDE_ITEM(6, 2)
SIDE_ITEM(6, 3)
SIDE_ITEM(6, 4)
SIDE_ITEM(6, 5)
SIDE_ITEM(6, 6)
SIDE_ITEM(7, 0)
SIDE_ITEM(7, 1)
SIDE_ITEM(7, 2)
SIDE_ITEM(7, 3)
SIDE_ITEM(7, 4)
SIDE_ITEM(7, 5)
SIDE_ITEM(7, 6)
SIDE_ITEM(8, 0)
SIDE_ITEM(8, 1)
#undef MENU_ITEM
#undef SIDE_ITEM

void TmainForm::N37Click() { showWindow<TbqxxForm>(); }
void TmainForm::N39Click() { showWindow<TxtjsForm>(); }
void TmainForm::N42Click() {
  if (auto *w = app::window<TsrfForm>()) {
    // The list is seen to before the window is shown.
    w->ensureListed();
    dialogs::showModal(w);
  }
}

void TmainForm::ToolButton1Click() {
  if (auto *w = app::window<TchangemmForm>()) {
    // Always the signed-in operator; the fields are cleared on each click, so nothing typed
    // earlier is left in them.
    w->prepare(app::ctx().currentOperator());
    dialogs::showModal(w);
  }
}

void TmainForm::ToolButton2Click() { showWindow<TBackSelectForm>(); }

void TmainForm::ToolButton3Click() {
  if (auto *w = app::window<TuserinfoForm>()) {
    // When a later click gets the same window object again, UniqueConnection keeps the signal
    // connected once instead of adding a connection per click.
    connect(w, &TuserinfoForm::schoolNameChanged, this, &TmainForm::setSchoolName,
            Qt::UniqueConnection);
    // Read anew on each click, so the window starts from the stored values.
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

// Goes through closeEvent, so the button asks the same question as the close box.
void TmainForm::ToolButton5Click() { close(); }

void TmainForm::closeEvent(QCloseEvent *event) {
  // The exit is already under way: a further close event, such as one sent while the application
  // quits, passes without a second question or a second backup.
  if (m_exiting) {
    event->accept();
    return;
  }
  if (dialogs::message(this, QStringLiteral(u"您确定退出本系统吗？"), QStringLiteral(u"提示信息"),
                       dialogs::Icon::Question,
                       dialogs::Buttons::OkCancel) != dialogs::Answer::Ok) {
    // Any answer other than OK, including dismissing the question, keeps the window open.
    event->ignore();
    return;
  }
  // Set before the login window is closed, because that quits the application and may bring
  // another close event here.
  m_exiting = true;
  ExitBackup();
  event->accept();
  if (auto *login = app::window<TLoginForm>())
    login->close();
}

void TmainForm::ExitBackup() {
  app::Context &c = app::ctx();
  // Closed first so that this program's own connection is not open on the database while it is
  // copied. The login window's closeEvent calls close() on it once more.
  c.dm().mainADOC->close();
  // With a server there is no local file to copy, so this branch always returns before the file
  // copy below. The setting is trimmed and compared as text: " 1 " counts, while "01", "true" or
  // an empty value means no dump.
  if (c.config().usesServer()) {
    // Several seats share the server: only a seat whose INI asks for it
    // ("ExitBackup=1") dumps the database when it exits.
    if (c.config().value(QStringLiteral("ExitBackup")).trimmed() == u"1")
      shell::exitBackupWith(
          [&](const QString &target) {
            // The reason for a failed dump goes to the log; the result goes back to
            // exitBackupWith, and the exit carries on either way.
            QString error;
            const bool dumped = db::pgtools::dump(c.config().server(), target, &error);
            if (!dumped)
              qWarning("Exit backup failed: %s", qPrintable(error));
            return dumped;
          },
          c.config().exitBackupFolder(), m_clock);
    return;
  }
  // The result is not used: a copy that could not be made does not stop the exit.
  shell::exitBackup(c.databasePath(), c.config().exitBackupFolder(), m_clock);
}
