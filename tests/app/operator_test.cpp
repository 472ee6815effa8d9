// What an operator meets in every window: Enter on a focused button presses
// it, titles as the window system shows them, the stated window sizes, Qt's
// own texts in Chinese, one face for the Windows faces, and a name for every
// control a screen reader reads out.
#include "app/context.h"
#include "app/splash.h"
#include "browse/bjdj.h"
#include "browse/quonpreview.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/pagestore.h"
#include "platform/widgets/accessible.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/outlookbar.h"
#include "shell/login.h"
#include "shell/main.h"
#include "support/appfixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QWidget *registered(const QString &cls) {
  for (QWidget *w : app::ctx().windows().all())
    if (QLatin1String(w->metaObject()->className()) == cls)
      return w;
  return nullptr;
}

bool showAndWait(QWidget *w) {
  w->show();
  w->activateWindow();
  return QTest::qWaitForWindowActive(w);
}

// The buttons of a window that the keyboard reaches.
QList<QAbstractButton *> keyboardButtons(QWidget *w) {
  QList<QAbstractButton *> out;
  for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
    if ((qobject_cast<QPushButton *>(b) || qobject_cast<QToolButton *>(b)) && b->isVisible() &&
        b->isEnabled() && (b->focusPolicy() & Qt::TabFocus))
      out << b;
  return out;
}

// Every control of the accessible tree that is read out by name, or that
// takes the focus, and has no meaningful name: none, one with blanks around
// it, a combo box's current value in place of its caption, or, for a button,
// the name of another button of the window. (Grid cells are read by their
// text and left out.)
void nameless(QAccessibleInterface *a, const QString &path, QStringList &out,
              QHash<QString, QString> &seen) {
  if (!a || a->state().invisible || a->role() == QAccessible::Cell ||
      a->role() == QAccessible::ColumnHeader || a->role() == QAccessible::RowHeader)
    return;
  static const QList<QAccessible::Role> named = {
      QAccessible::PushButton,   QAccessible::CheckBox,   QAccessible::RadioButton,
      QAccessible::EditableText, QAccessible::ComboBox,   QAccessible::SpinBox,
      QAccessible::Slider,       QAccessible::ButtonMenu, QAccessible::ButtonDropDown,
      QAccessible::Table};
  const QString here = path + u'/' + (a->object() ? a->object()->objectName() : QString());
  const QString name = a->text(QAccessible::Name);
  if (named.contains(a->role()) || a->state().focusable) {
    auto *combo = qobject_cast<QComboBox *>(a->object());
    if (name.trimmed().isEmpty())
      out << here;
    else if (name != name.trimmed())
      out << here + u" \""_s + name + u'"';
    // Qt reads a combo box out by its value on this desktop and its caption
    // from the label relation; the caption it is given is checked here.
    else if (combo &&
             (combo->accessibleName().isEmpty() || combo->accessibleName() == combo->currentText()))
      out << here + u" named by its value \""_s + name + u'"';
    // ... and a screen reader says the caption from the label that is for it.
    else if (combo && a->relations(QAccessible::Label).isEmpty())
      out << here + u" without a label for it \""_s + name + u'"';
    else if (a->role() == QAccessible::PushButton && seen.contains(name) && seen[name] != here)
      out << here + u" named as "_s + seen[name] + u" \""_s + name + u'"';
    else if (a->role() == QAccessible::PushButton)
      seen.insert(name, here);
  }
  for (int i = 0; i < a->childCount(); ++i)
    nameless(a->child(i), here, out, seen);
}

} // namespace

class TestOperatorWindows : public QObject {
  Q_OBJECT
  std::unique_ptr<testsupport::AppFixture> f;

private Q_SLOTS:
  void initTestCase() {
    f = std::make_unique<testsupport::AppFixture>();
    f->context->config().setValue(u"ExitBackupFolder"_s, f->folder() + u"hmbak"_s);
    QVERIFY(f->start());
    app::ctx().setCurrentOperator(u"cpei"_s);
  }
  void cleanupTestCase() { f.reset(); }
  void init() {
    f->dialogs.clear();
    f->dialogs.onModal = nullptr;
  }

  // Enter on the focused button of every window presses that button, in the
  // list, entry, query, setting, maintenance and shell windows alike.
  void enterPressesTheFocusedButton() {
    int pressed = 0;
    for (QWidget *w : app::ctx().windows().all()) {
      auto *dialog = qobject_cast<QDialog *>(w);
      // The login window's buttons end the program; its keys have a test of
      // their own.
      if (!dialog || qobject_cast<TLoginForm *>(w))
        continue;
      QVERIFY2(showAndWait(dialog), dialog->metaObject()->className());
      const QList<QAbstractButton *> buttons = keyboardButtons(dialog);
      for (QAbstractButton *b : buttons) {
        if (!dialog->isVisible())
          QVERIFY(showAndWait(dialog));
        if (!b->isVisible() || !b->isEnabled())
          continue;
        b->setFocus();
        QVERIFY2(b->hasFocus(), qPrintable(b->objectName()));
        // Pressed, as a click presses it (the action itself may then find the
        // window not prepared for it).
        QSignalSpy pressedNow(b, &QAbstractButton::pressed);
        QTest::keyClick(b, Qt::Key_Return);
        QVERIFY2(pressedNow.count() == 1,
                 qPrintable(QString::fromLatin1(dialog->metaObject()->className()) + u' ' +
                            b->objectName()));
        ++pressed;
      }
      dialog->hide();
      f->dialogs.clear();
    }
    QVERIFY(pressed > 40);
    // Having been shown, no window has a default button that a stray Enter in
    // a field would press, except the login, the two windows whose "确定" is
    // the default, the folder chooser and the two one-button windows.
    QStringList defaults;
    for (QWidget *w : app::ctx().windows().all())
      for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->isDefault() && b->window() == w)
          defaults << QString::fromLatin1(w->metaObject()->className()) + u'.' + b->objectName();
    defaults.sort();
    QCOMPARE(defaults, (QStringList{u"TBackSelectForm.BitBtn1"_s, u"TLoginForm.BitBtn1"_s,
                                    u"TbqxxForm.BitBtn1"_s, u"TselctdirectoryForm.BitBtn1"_s,
                                    u"TsrfForm.BitBtn1"_s, u"TxtjsForm.BitBtn1"_s}));
  }

  // The title the window system shows is the caption itself: no program
  // name appended (the platform appends a display name to every title).
  void titlesAsTheWindowSystemShowsThem_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::newRow("login") << "TLoginForm" << u"欢迎使用禾鸣学校管理系统"_s;
    QTest::newRow("classes") << "TbjdjsingleForm" << u"班级信息登记"_s;
    QTest::newRow("class query") << "TbjcxForm" << u"班级信息查询"_s;
    QTest::newRow("other settings") << "TqtdjForm" << u"其它信息设置"_s;
    QTest::newRow("backup") << "TbackupForm" << u"数据备份"_s;
    QTest::newRow("compaction") << "TsjysForm" << u"数据压缩"_s;
    QTest::newRow("shift change") << "TreloginForm" << u"换班登录"_s;
    QTest::newRow("main") << "TmainForm" << u"禾鸣学校管理系统6.1版     学校名称：第一中学"_s;
  }
  void titlesAsTheWindowSystemShowsThem() {
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QCOMPARE(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
    QWidget *w = registered(window);
    QVERIFY(w);
    if (auto *main = qobject_cast<TmainForm *>(w))
      main->setSchoolName(u"第一中学"_s);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(w->windowHandle());
    QCOMPARE(w->windowHandle()->title(), caption);
    w->hide();
  }

  // The sizes the windows are given, fixed.
  void windowSizes_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("size");
    QTest::newRow("browse") << "TbjdjForm" << QSize(772, 506);
    QTest::newRow("class entry") << "TbjdjsingleForm" << QSize(436, 238);
    QTest::newRow("class setting") << "TbjszForm" << QSize(257, 311);
    QTest::newRow("other settings") << "TqtdjForm" << QSize(272, 312);
    QTest::newRow("progress") << "TysgcForm" << QSize(292, 46);
  }
  void windowSizes() {
    QFETCH(QString, window);
    QFETCH(QSize, size);
    QWidget *w = registered(window);
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->size(), size);
    QCOMPARE(w->minimumSize(), size);
    QCOMPARE(w->maximumSize(), size);
    w->hide();
  }
  void fixedParts() {
    QCOMPARE(TsplashForm().size(), QSize(500, 228));
    auto *main = app::window<TmainForm>();
    QCOMPARE(main->fcOutlookBar1->width(), 150);
    for (QToolButton *b : {main->ToolButton1, main->ToolButton2, main->ToolButton3,
                           main->ToolButton4, main->ToolButton5})
      QCOMPARE(b->size(), QSize(79, 51));
    QCOMPARE(registered(u"TBackSelectForm"_s)->findChild<QWidget *>(u"Panel1"_s)->size(),
             QSize(523, 340));
  }

  // Qt's own dialogs and the edit fields' context menu speak Chinese.
  void qtSpeaksChinese_data() {
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("chinese");
    QTest::newRow("edit menu") << "QLineEdit"
                               << "&Undo" << u"撤"_s;
    QTest::newRow("file dialog") << "QFileDialog"
                                 << "File &name:" << u"文件名"_s;
    QTest::newRow("print dialog") << "QPrintDialog"
                                  << "Print" << u"打印"_s;
  }
  void qtSpeaksChinese() {
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, chinese);
    const QString text =
        QCoreApplication::translate(context.toLatin1().constData(), source.toLatin1().constData());
    QVERIFY2(text.contains(chinese), qPrintable(text));
  }

  // Message boxes and the windows of a fixed size ask the window manager for
  // a title and a close box only: no minimise or maximise button.
  void fixedWindowsHaveNoMinimiseOrMaximise() {
    QStringList framed;
    int fixed = 0;
    for (QWidget *w : app::ctx().windows().all()) {
      // A frameless strip (the progress window) has no buttons at all.
      if (w->minimumSize() != w->maximumSize() || w->windowFlags() & Qt::FramelessWindowHint)
        continue;
      ++fixed;
      const Qt::WindowFlags flags = w->windowFlags();
      if (flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint) ||
          !(flags & Qt::CustomizeWindowHint))
        framed << QString::fromLatin1(w->metaObject()->className());
    }
    QVERIFY(fixed > 10);
    QVERIFY2(framed.isEmpty(), qPrintable(framed.join(u' ')));
    // A message box as the real dialogs show it.
    dialogs::install(nullptr);
    Qt::WindowFlags boxFlags;
    QTimer::singleShot(0, [&] {
      if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
        boxFlags = box->windowFlags();
        box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click()
                                     : box->buttons().first()->click();
      }
    });
    dialogs::message(nullptr, u"文字"_s, u"提示信息"_s, dialogs::Icon::Warning);
    dialogs::install(&f->dialogs);
    QVERIFY(boxFlags & Qt::CustomizeWindowHint);
    QVERIFY(!(boxFlags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
  }

  // The program runs in Chinese whatever the desktop's locale (the tests run
  // under LANG=C.UTF-8): the calendar's months and days, the file chooser's
  // kinds and dates.
  void chineseWhateverTheDesktop() {
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QCOMPARE(QLocale().name(), chinese.name());
    QCalendarWidget calendar;
    calendar.setSelectedDate(QDate(2026, 12, 21));
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    auto *month = calendar.findChild<QToolButton *>(u"qt_calendar_monthbutton"_s);
    QVERIFY(month);
    QCOMPARE(month->text(), chinese.standaloneMonthName(12));
    QVERIFY2(month->text().contains(u"月"_s), qPrintable(month->text()));
    auto *days = calendar.findChild<QTableView *>(u"qt_calendar_calendarview"_s);
    QVERIFY(days);
    const QString firstDay = days->model()->index(0, 1).data().toString();
    QVERIFY2(firstDay.startsWith(u"周"_s), qPrintable(firstDay));

    // The file chooser as the real dialogs show it: its kinds and dates in
    // Chinese.
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(u"照片"_s));
    QFile sheet(folder.path() + u"/成绩.xlsx"_s);
    QVERIFY(sheet.open(QIODevice::WriteOnly));
    sheet.write(QByteArray(11500, 'x'));
    sheet.close();
    dialogs::install(nullptr);
    QStringList row;
    QTimer::singleShot(0, [&] {
      auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
      auto *details = chooser ? chooser->findChild<QTreeView *>(u"treeView"_s) : nullptr;
      if (!details)
        return;
      QTRY_COMPARE(details->model()->rowCount(details->rootIndex()), 2);
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
          row << details->model()->index(r, c, details->rootIndex()).data().toString();
      chooser->reject();
    });
    const QString chosen = dialogs::provider().openFile(nullptr, u"打开"_s, folder.path(), {});
    dialogs::install(&f->dialogs);
    QVERIFY(chosen.isEmpty());
    QCOMPARE(row.size(), 8);
    QCOMPARE(row[2], u"文件夹"_s);
    const QDateTime made = QFileInfo(folder.path() + u"/照片"_s).lastModified();
    QCOMPARE(row[3], chinese.toString(made, QLocale::ShortFormat));
  }

  // Labels, grids and the faces the windows name are drawn in one CJK face;
  // the printed titles' face stands for the serif display faces.
  void oneFaceForTheWindowsFaces() {
    const QString screen = QFontInfo(QFont(u"Noto Sans CJK SC"_s)).family();
    const QString print = QFontInfo(QFont(u"Noto Serif CJK SC"_s)).family();
    QVERIFY(screen != print);
    QCOMPARE(QFontInfo(QFont(u"宋体"_s)).family(), screen);
    QCOMPARE(QFontInfo(QFont(u"黑体"_s)).family(), screen);
    QCOMPARE(QFontInfo(QFont(u"华文中宋"_s)).family(), print);
    auto *browser = app::window<TbjdjForm>();
    QCOMPARE(QFontInfo(browser->DBGrid1->font()).family(), screen);
    QCOMPARE(
        QFontInfo(registered(u"TLoginForm"_s)->findChild<QLabel *>(u"Label1"_s)->font()).family(),
        screen);
    QCOMPARE(QFontInfo(report::reportFont(9)).family(), print);
  }

  // Every button, edit, combo box, check box, grid and every other control
  // that takes the focus, in every window, has a name a screen reader can
  // say: the caption beside it, not its value, without blanks around it,
  // and none twice in a window; the preview's picture buttons and page and
  // the splash included.
  void everyControlHasAName() {
    QStringList missing;
    QList<QWidget *> windows(app::ctx().windows().all().begin(), app::ctx().windows().all().end());
    TQuonPreview preview;
    report::PageStore pages;
    pages.pages.resize(2);
    preview.setPages(std::make_shared<const report::PageStore>(pages));
    windows << &preview;
    for (QWidget *w : windows) {
      w->show();
      QVERIFY(QTest::qWaitForWindowExposed(w));
      QHash<QString, QString> seen;
      nameless(QAccessible::queryAccessibleInterface(w),
               QString::fromLatin1(w->metaObject()->className()), missing, seen);
      w->hide();
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u"\n"_s)));
    TsplashForm splash;
    QVERIFY(!widgets::accessibleName(&splash).isEmpty());
    QCOMPARE(widgets::accessibleName(preview.ToolButton7), u"后一页"_s);
  }
};

SCHOOLMS_TEST(TestOperatorWindows)
#include "operator_test.moc"
