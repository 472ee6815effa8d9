// School information, background picture and input method.
#include "shellfixture.h"

#include "app/context.h"
#include "root/startup.h"
#include "platform/ime/ime.h"
#include "shell/backselect.h"
#include "shell/main.h"
#include "shell/srf.h"
#include "shell/userinfo.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using shelltest::Started;
using namespace Qt::StringLiterals;

// Each test starts a program on a fresh database, so a stored name or a deleted row does not reach
// the next one.
class TestSchoolInfo : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void save() {
    Started f;
    auto *main = app::window<TmainForm>();
    auto *w = app::window<TuserinfoForm>();
    // Runs in place of the modal loop and plays the user: it types, presses 确定 and returns the
    // dialog's result. It has to be set before ToolButton3Click(), which opens the window and does
    // not return until the dialog is done.
    f.dialogs.onModal = [&](QDialog *) {
      // The blanks around the values must be gone once stored, while those inside the address
      // stay: " 城东路 1 号 " becomes "城东路 1 号".
      w->Edit1->setText(QStringLiteral(u"  城东中学 "));
      w->Edit2->setText(QStringLiteral(" 0571-1234 "));
      w->Edit3->setText(QStringLiteral("a@b.cn "));
      w->Edit4->setText(QStringLiteral(" www.example.cn"));
      w->Edit5->setText(QStringLiteral(u" 城东路 1 号 "));
      w->BitBtn1Click();
      return w->result();
    };
    main->ToolButton3Click();
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(w->result(), int(QDialog::Accepted));
    // Read back from the database rather than from the window, so the checks cover what was really
    // written.
    const shell::SchoolInfo stored = shell::readSchoolInfo();
    QCOMPARE(stored.name, QStringLiteral(u"城东中学"));
    QCOMPARE(stored.phone, QStringLiteral("0571-1234"));
    QCOMPARE(stored.email, QStringLiteral("a@b.cn"));
    QCOMPARE(stored.website, QStringLiteral("www.example.cn"));
    QCOMPARE(stored.address, QStringLiteral(u"城东路 1 号"));
    // The new name must also reach the window's own copy, the main window's title and its third
    // status panel without a restart.
    QCOMPARE(w->schoolName, QStringLiteral(u"城东中学"));
    QCOMPARE(main->windowTitle(), QStringLiteral(u"禾鸣学校管理系统6.1版     学校名称：城东中学"));
    QCOMPARE(main->panelText(2), QStringLiteral(u" 本软件使用单位：城东中学"));
    // Opening again shows what is stored.
    f.dialogs.onModal = {};
    // With the handler removed nothing is typed this time. The edit was last given text with
    // blanks around it, and the check expects the stored form without them.
    main->ToolButton3Click();
    QCOMPARE(w->Edit5->text(), QStringLiteral(u"城东路 1 号"));
  }

  void emptyNameStoresNothing() {
    Started f;
    auto *w = app::window<TuserinfoForm>();
    // The window is shown directly instead of through the main window, so the test loads the
    // fields itself.
    w->loadFields(shell::readSchoolInfo());
    w->show();
    // Only blanks, which must count as empty. The changed phone number shows that no field is
    // stored when the name is refused: the database must still give the original number.
    w->Edit1->setText(QStringLiteral("   "));
    w->Edit2->setText(QStringLiteral("999"));
    w->BitBtn1Click();
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral(u"学校名称不能为空！")});
    QCOMPARE(f.dialogs.messages[0].title, QStringLiteral(u"提示信息"));
    QCOMPARE(f.dialogs.messages[0].icon, dialogs::Icon::Warning);
    // The focus goes back to the name, the field that has to be corrected.
    QCOMPARE(w->focusWidget(), w->Edit1);
    QCOMPARE(shell::readSchoolInfo().phone, QStringLiteral("0571-88012345"));
    w->hide();
  }

  void noRowChangesNothing() {
    Started f;
    auto *main = app::window<TmainForm>();
    // Gives the title a known name, so that it can be seen to stay when nothing is stored.
    main->setSchoolName(QStringLiteral(u"旧名"));
    app::dm().change(QStringLiteral(u"delete from [用户信息]"));
    auto *w = app::window<TuserinfoForm>();
    w->Edit1->setText(QStringLiteral(u"新名"));
    // There is no row to update. The press must say nothing, must not insert a row and must not
    // pass the new name on to the main window.
    w->BitBtn1Click();
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(main->windowTitle(), QStringLiteral(u"禾鸣学校管理系统6.1版     学校名称：旧名"));
    // With no row to read, the school information comes back with an empty name.
    QCOMPARE(shell::readSchoolInfo().name, QString());
  }
};

class TestBackground : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // W and H are the main window's size, w and h the picture's; the result is x, y, width and
  // height in the preview. Fractions are cut off throughout. Panorama: 515 * 500 / 3000 gives 85
  // high, and (340 - 85) / 2 gives 127 from the top. Tall: 340 * 800 / 1400 gives 194 wide, and
  // (515 - 194) / 2 gives 160 from the left.
  void previewRect_data() {
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<QRect>("expected");
    // Smaller than the main window: scaled in proportion to it.
    QTest::newRow("smaller") << 1000 << 700 << 400 << 300 << QRect(154, 97, 194, 145);
    // A picture as large as the main window gets 485 by 340, not the 515 used for larger ones. The
    // smaller picture above is scaled from the same figures: 485 * 400 / 1000 is 194 and 340 * 300
    // / 700 is 145.
    QTest::newRow("same size") << 1000 << 700 << 1000 << 700 << QRect(0, 0, 485, 340);
    // Larger, wider in proportion: 515 wide, centred vertically.
    QTest::newRow("panorama") << 1000 << 700 << 3000 << 500 << QRect(0, 127, 515, 85);
    // Larger, taller in proportion: 340 high, centred horizontally.
    QTest::newRow("tall") << 1000 << 700 << 800 << 1400 << QRect(160, 0, 194, 340);
    // Equal whole-number ratios count as taller: the division drops fractions.
    QTest::newRow("equal ratios") << 1000 << 500 << 2400 << 1000 << QRect(-150, 0, 816, 340);
    // Being higher than the main window is enough to count as larger, although 900 is less than
    // 1000. The picture gets the full height of 340, a width of 340 * 900 / 800 = 382 and a left
    // edge of (515 - 382) / 2 = 66.
    QTest::newRow("one direction larger") << 1000 << 700 << 900 << 800 << QRect(66, 0, 382, 340);
  }
  void previewRect() {
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(QRect, expected);
    QCOMPARE(shell::backgroundPreviewRect(W, H, w, h), expected);
  }

  void chooseAndApply() {
    Started f;
    auto *main = app::window<TmainForm>();
    // The 400 by 300 picture chosen below must land where the "smaller" row of previewRect_data()
    // puts it for a window of 1000 by 700. Another size here would change that expected rectangle.
    main->resize(1000, 750);
    auto *w = app::window<TBackSelectForm>();
    // Before a picture is chosen the two edits show these fixed numbers; afterwards they show the
    // size of the chosen picture.
    QCOMPARE(w->Edit1->text(), QStringLiteral("450"));
    QCOMPARE(w->Edit2->text(), QStringLiteral("300"));
    QCOMPARE(w->Panel1->size(), QSize(523, 340));

    // "确定" before any picture was chosen changes nothing.
    w->BitBtn1Click();
    // Neither the main window nor the stored path may change, as there is no choice to apply.
    QVERIFY(main->Image1->pixmap().isNull());
    QCOMPARE(shell::readSchoolInfo().picturePath, QString());

    // Cancelling the file dialog changes nothing either.
    w->BitBtn3Click();
    // No file is queued in the fixture, which makes the file dialog return as if cancelled.
    QVERIFY(w->picturePath.isEmpty());
    // The dialog starts in the program's picture folder with five filters,
    // each shown under its own pattern.
    QCOMPARE(f.dialogs.lastFileDialog.where, f.context->exeFolder() + QStringLiteral(u"背景图片"));
    QStringList shownAs;
    // Each filter has the form "name (patterns)", where the name is the pattern list itself:
    // "*.bmp;*.dib (*.bmp *.dib)". Qt separates the patterns inside the brackets by blanks, so the
    // semicolons are replaced there only.
    for (const QString &filter : f.dialogs.lastFileDialog.filters.split(QStringLiteral(";;"))) {
      const QString pattern = filter.section(QStringLiteral(" ("), 0, 0);
      QCOMPARE(filter,
               pattern + QStringLiteral(" (") + QString(pattern).replace(u';', u' ') + u')');
      shownAs << pattern;
    }
    QCOMPARE(shownAs, (QStringList{QStringLiteral("*.bmp;*.dib;*.ico;*.jpg;*.gif"),
                                   QStringLiteral("*.bmp;*.dib"), QStringLiteral("*.ico"),
                                   QStringLiteral("*.jpg"), QStringLiteral("*.gif")}));

    // A file name outside ASCII, so the path must come through the dialog, the picture loader and
    // the database unharmed.
    const QString path = f.folder() + QStringLiteral(u"操场.bmp");
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(path));
    f.dialogs.files << path;
    w->BitBtn3Click();
    QCOMPARE(w->picturePath, path);
    QCOMPARE(w->Edit1->text(), QStringLiteral("400"));
    QCOMPARE(w->Edit2->text(), QStringLiteral("300"));
    QCOMPARE(w->Image1->geometry(), QRect(154, 97, 194, 145));

    // A wide picture larger than the main window.
    const QString wide = f.folder() + QStringLiteral("wide.jpg");
    // Only the size matters here: 3000 by 500 is the "panorama" case of previewRect_data().
    QVERIFY(QImage(3000, 500, QImage::Format_RGB32).save(wide, "JPG"));
    f.dialogs.files << wide;
    w->BitBtn3Click();
    QCOMPARE(w->Image1->geometry(), QRect(0, 127, 515, 85));

    // Not a picture: the error is shown, the last good choice stays.
    const QString broken = f.folder() + QStringLiteral("broken.jpg");
    QFile bf(broken);
    QVERIFY(bf.open(QIODevice::WriteOnly));
    bf.write("not a picture");
    bf.close();
    f.dialogs.files << broken;
    w->BitBtn3Click();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].icon, dialogs::Icon::Error);
    // The path must still be that of the wide picture, since a file that fails to load must not
    // replace a working choice.
    QCOMPARE(w->picturePath, wide);

    // Drops the error recorded above, so that the check for no messages covers only the steps
    // after it.
    f.dialogs.clear();
    f.dialogs.files << path;
    w->BitBtn3Click();
    w->BitBtn1Click();
    QVERIFY(f.dialogs.messages.isEmpty());
    // The main window receives the picture at its own size, not the 194 by 145 of the preview.
    QCOMPARE(main->Image1->pixmap().size(), QSize(400, 300));
    QCOMPARE(shell::readSchoolInfo().picturePath, path);
    // The choice is kept for the next showing; "取消" changes nothing.
    main->setBackgroundPicture(QString());
    // The background was just cleared by hand, so the null pixmap shows that 取消 did not apply the
    // kept choice. Pressing 确定 afterwards brings the picture back without another file dialog.
    w->BitBtn2Click();
    QVERIFY(main->Image1->pixmap().isNull());
    w->BitBtn1Click();
    QCOMPARE(main->Image1->pixmap().size(), QSize(400, 300));
  }
};

namespace {
// An input-method framework held in memory: a test sets the names it offers and reads back which
// ones were activated, in order. The tests create it on the stack and pass only its address to
// ime::install().
class StandInFramework : public ime::Framework {
public:
  QStringList names;
  QStringList activated;
  QStringList installed() override { return names; }
  void activate(const QString &name) override { activated << name; }
};
} // namespace

class TestInputMethod : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Runs after each test, including one that failed halfway, so the address of a framework that
  // has gone out of scope does not stay installed for the next test.
  void cleanup() { ime::install(nullptr); }

  void listAndStore() {
    StandInFramework framework;
    framework.names = {QStringLiteral(u"pinyin"), QStringLiteral(u"wubi86"),
                       QStringLiteral(u"rime")};
    // Installed before the program starts, so that start-up already finds it. Being declared
    // before f, the framework is also destroyed after it.
    ime::install(&framework);
    Started f;
    auto *w = app::window<TsrfForm>();
    QCOMPARE(w->windowTitle(), QStringLiteral(u"设置输入法"));
    // Listed when first opened from the menu.
    QCOMPARE(w->ComboBox1->count(), 0);
    app::window<TmainForm>()->N42Click();
    QCOMPARE(f.dialogs.shown.size(), 1);
    QStringList listed;
    for (int i = 0; i < w->ComboBox1->count(); ++i)
      listed << w->ComboBox1->itemText(i);
    QCOMPARE(listed, framework.names);
    QVERIFY(!w->ComboBox1->isEditable());
    // Nothing is stored yet, so the list opens with no entry selected.
    QCOMPARE(w->ComboBox1->currentIndex(), -1);

    // Index 1 is wubi86, the second of the installed names.
    w->ComboBox1->setCurrentIndex(1);
    w->BitBtn1Click();
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(f.context->config().inputMethod(), QStringLiteral("wubi86"));
    // Nothing switches until the next start.
    QCOMPARE(ime::boundName(app::window<TuserinfoForm>()->Edit1), QString());

    // After a restart the listed edits take the input method and the window
    // shows the stored choice; "取消" keeps it.
    f.context.reset();
    // Built on the same folder, so it reads the settings written above. The old context was
    // destroyed first and its windows with it, which is why the windows are looked up again from
    // here on, w included.
    f.context = std::make_unique<app::Context>(f.dir.path());
    QVERIFY(app::startup(*f.context));
    auto *userinfo = app::window<TuserinfoForm>();
    QCOMPARE(ime::boundName(userinfo->Edit5), QStringLiteral("wubi86"));
    userinfo->show();
    userinfo->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(userinfo));
    // Puts the focus elsewhere first, so that Edit1 really gains it on the next line even if it
    // already had it when the window opened. Gaining the focus is what activates the bound input
    // method.
    userinfo->Edit2->setFocus();
    userinfo->Edit1->setFocus();
    QVERIFY(framework.activated.contains(QStringLiteral("wubi86")));
    userinfo->hide();
    w = app::window<TsrfForm>();
    w->show(); // listed on showing too
    QCOMPARE(w->ComboBox1->currentText(), QStringLiteral("wubi86"));
    // Another entry is picked and then cancelled; the stored choice must not follow the box.
    w->ComboBox1->setCurrentIndex(0);
    w->BitBtn2Click();
    QCOMPARE(f.context->config().inputMethod(), QStringLiteral("wubi86"));
    // An empty choice writes empty text.
    w->ComboBox1->setCurrentIndex(-1);
    // Pressed with nothing selected. The lookup passes "absent" as its default, so an empty result
    // proves that the setting exists and holds empty text rather than being missing.
    w->BitBtn1Click();
    QCOMPARE(f.context->config().value(QStringLiteral("Input"), QStringLiteral("absent")),
             QString());
  }

  void noFrameworkListsNothing() {
    // Its list of names is empty, as when no input method is installed. The window must still
    // open, only with nothing to choose from.
    StandInFramework none;
    ime::install(&none);
    Started f;
    app::window<TmainForm>()->N42Click();
    QCOMPARE(app::window<TsrfForm>()->ComboBox1->count(), 0);
    QCOMPARE(f.dialogs.shown.size(), 1);
  }
};

// The keys of the small windows: which button Enter presses, that Esc
// cancels, and where Enter moves the focus instead of pressing a button.
class TestSmallWindowKeys : public QObject {
  Q_OBJECT
  static QDialog *window(const QString &name) {
    // Goes through the program's own windows by object name, so the data rows can name a window as
    // text. The result is null when no window has the name or when the one found is not a dialog.
    for (QWidget *top : app::ctx().windows().all())
      if (top->objectName() == name)
        return qobject_cast<QDialog *>(top);
    return nullptr;
  }
private Q_SLOTS:
  // Title and the text of every captioned control, character for character
  // (full-width colons and exclamation marks included).
  void captions_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    // Each entry is "object name=expected text". An empty list means that only the title is
    // checked.
    QTest::addColumn<QStringList>("texts"); // control=text
    QTest::newRow("login") << "TLoginForm" << u"欢迎使用禾鸣学校管理系统"_s
                           << QStringList{u"Label1=操作人员"_s, u"Label2=用户密码"_s,
                                          u"BitBtn1=用户登录"_s, u"BitBtn2=关闭系统"_s};
    QTest::newRow("换班登录") << "TreloginForm" << u"换班登录"_s
                              << QStringList{u"Label1=操作人员："_s, u"Label2=用户密码："_s,
                                             u"BitBtn1=登录"_s, u"BitBtn2=取消"_s};
    QTest::newRow("更改密码") << "TchangemmForm" << u"更改密码"_s
                              << QStringList{u"Label1=原密码："_s, u"Label2=新密码："_s,
                                             u"Label3=确认密码："_s, u"BitBtn1=确定"_s,
                                             u"BitBtn2=取消"_s};
    QTest::newRow("学校信息") << "TuserinfoForm" << u"学校信息设置"_s
                              << QStringList{u"GroupBox1=学校信息"_s, u"Label1=学校名称："_s,
                                             u"Label2=学校电话："_s,  u"Label3=电子邮箱："_s,
                                             u"Label4=学校网址："_s,  u"Label5=学校地址："_s,
                                             u"BitBtn1=确定"_s,       u"BitBtn2=取消"_s};
    QTest::newRow("背景图片")
        << "TBackSelectForm" << u"软件主界面背景图片选择"_s
        << QStringList{u"Label1=图片宽度"_s, u"Label2=图片高度"_s,      u"Edit1=450"_s,
                       u"Edit2=300"_s,       u"BitBtn3=选择背景图片"_s, u"BitBtn1=确定"_s,
                       u"BitBtn2=取消"_s};
    QTest::newRow("输入法") << "TsrfForm" << u"设置输入法"_s
                            << QStringList{u"Label1=请选择输入法："_s,
                                           u"Label2=注：软件重启后输入法设置生效！"_s,
                                           u"BitBtn1=确定"_s, u"BitBtn2=取消"_s};
    QTest::newRow("版权信息") << "TbqxxForm" << u"版权信息"_s << QStringList{};
    QTest::newRow("系统介绍") << "TxtjsForm" << u"软件简介"_s
                              << QStringList{u"Label1=禾鸣学校管理系统介绍"_s, u"BitBtn1=关闭"_s};
  }
  void captions() {
    QFETCH(QString, window);
    QFETCH(QString, title);
    QFETCH(QStringList, texts);
    Started f;
    // The class name is needed because the local string called window hides the static function.
    QDialog *w = TestSmallWindowKeys::window(window);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), title);
    for (const QString &t : texts) {
      const QString name = t.section(u'=', 0, 0);
      QObject *control = w->findChild<QWidget *>(name);
      QVERIFY2(control, qPrintable(name));
      // Labels, buttons and edits have a "text" property. A group box does not, which leaves the
      // variant invalid, and its caption is then read from "title".
      QVariant text = control->property("text");
      if (!text.isValid())
        text = control->property("title");
      // Name and text are joined again, so a failure shows which control is wrong.
      QCOMPARE(name + u'=' + text.toString(), t);
    }
  }

  // In the windows with a chain, Enter moves from field to field and no button may be the default,
  // or Enter in a field would press it. The last name in a chain is the button, and pressed is the
  // message it gives while the fields are still empty.
  void keys_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("defaultButton");  // empty: Enter presses no button
    QTest::addColumn<QStringList>("enterChain"); // Enter walks these controls
    QTest::addColumn<QString>("pressed");        // what Enter on the chain's button says
    QTest::newRow("换班登录") << "TreloginForm"
                              << "" << QStringList{u"ComboBox1"_s, u"Edit1"_s, u"BitBtn1"_s}
                              << u"查无此人！"_s;
    QTest::newRow("更改密码") << "TchangemmForm"
                              << "" << QStringList{u"Edit1"_s, u"Edit2"_s, u"Edit3"_s, u"BitBtn1"_s}
                              << u"原密码不正确，不能更改密码！"_s;
    QTest::newRow("学校信息") << "TuserinfoForm"
                              << "" << QStringList{u"Edit1"_s, u"Edit2"_s, u"Edit3"_s,
                                                   u"Edit4"_s, u"Edit5"_s, u"BitBtn1"_s}
                              << u"学校名称不能为空！"_s;
    QTest::newRow("背景图片") << "TBackSelectForm"
                              << "BitBtn1" << QStringList{} << "";
    QTest::newRow("输入法") << "TsrfForm"
                            << "BitBtn1" << QStringList{} << "";
  }
  void keys() {
    QFETCH(QString, window);
    QFETCH(QString, defaultButton);
    QFETCH(QStringList, enterChain);
    QFETCH(QString, pressed);
    Started f;
    QDialog *w = TestSmallWindowKeys::window(window);
    QVERIFY(w);
    // Collects every default button instead of testing the expected one, so a second default is
    // noticed as well.
    QStringList defaults;
    for (QPushButton *b : w->findChildren<QPushButton *>())
      if (b->isDefault())
        defaults << b->objectName();
    QCOMPARE(defaults, defaultButton.isEmpty() ? QStringList{} : QStringList{defaultButton});

    w->show();
    w->activateWindow();
    // Takes each neighbouring pair of the chain: three names make two steps, and an empty chain
    // makes none. Enter must move the focus to the next control and leave the window open.
    for (int i = 0; i + 1 < enterChain.size(); ++i) {
      auto *from = w->findChild<QWidget *>(enterChain[i]);
      QVERIFY(from);
      from->setFocus();
      QTest::keyClick(from, Qt::Key_Return);
      QCOMPARE(w->focusWidget()->objectName(), enterChain[i + 1]);
      QVERIFY(w->isVisible());
    }
    // Reaching the button must not press it, so nothing may have been said up to here.
    QVERIFY(f.dialogs.messages.isEmpty());
    // Enter on a focused button presses it.
    if (!enterChain.isEmpty()) {
      // The last step of the walk left the focus on the chain's button. Its message, which arises
      // from the empty input, proves that Enter pressed it.
      QTest::keyClick(w->focusWidget(), Qt::Key_Return);
      QCOMPARE(f.dialogs.texts(), QStringList{pressed});
      // Cleared so that the final check speaks for Esc alone.
      f.dialogs.clear();
    }

    // Esc is "取消": the window closes, nothing is said.
    w->show();
    // Sent to the dialog itself, whichever control has the focus. The result must be Rejected, the
    // same as for 取消, even where BitBtn1 is the default button.
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Rejected));
    QVERIFY(f.dialogs.messages.isEmpty());
  }
};

// Each class needs its own registration line here to be run, and the .moc include after them
// supplies the meta-object code for the Q_OBJECT classes defined in this .cpp file.
SCHOOLMS_TEST(TestSchoolInfo)
SCHOOLMS_TEST(TestSmallWindowKeys)
SCHOOLMS_TEST(TestBackground)
SCHOOLMS_TEST(TestInputMethod)
#include "smallwindows_test.moc"
