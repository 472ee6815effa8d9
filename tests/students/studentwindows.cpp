// The student file through its real windows: the unique student number on
// add and modify, the photo path of a missing file, the quick find, the
// detail query, and the batch operations (counts, defaults, all or nothing).
#include "app/schoolmsDM.h"
#include "browse/controls.h"
#include "browse/quonpreview.h"
#include "platform/db/query.h"
#include "platform/report/pagestore.h"
#include "support/sheetfiles.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"
#include "students/lists.h"
#include "students/photo.h"
#include "students/plcz.h"
#include "students/xsdacx.h"
#include "students/xsdaxx.h"
#include "students/xsjbxx.h"
#include "support/commits.h"
#include "support/listenv.h"
#include "support/planted.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using testsupport::ListEnv;

namespace {

struct StudentEnv : ListEnv {
  TxsdaxxForm *archive = nullptr;
  bool begin() {
    if (!start())
      return false;
    exec(u"insert into [班级] ([班级名称]) values('一班'),('二班')"_s);
    exec(u"insert into [学生档案] ([学籍号],[姓名],[当前状态],[所在班级],[年龄],[年段]) values"
         u"('S1','张三','在校','一班',10,2020),('S2','李四','离校','一班',11,2021),"
         u"('S3','王五','在校','二班',12,2022),('S4','O''Neil','在校','二班',NULL,2022)"_s);
    archive = app::window<TxsdaxxForm>();
    // The archive opens modally; the scripted dialogs return at once.
    open(u"学生档案基本信息"_s);
    return archive && app::dm().ADODS_xsda->isOpen();
  }
  static QStringList column(const QString &sql) { return app::dm().listValues(sql); }
  // A picture file of that size in the test folder; its path.
  QString picture(const QString &name, QSize size = {60, 80}) {
    const QString path = fixture.folder() + name;
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image.save(path) ? path : QString();
  }
  // S1 given that photo path and opened by "修改" from the archive.
  TxsjbxxForm *modifyWithPhoto(const QString &path) {
    exec(u"update [学生档案] set [照片]='%1' where [学籍号]='S1'"_s.arg(path));
    db::Query *ds = app::dm().ADODS_xsda;
    ds->close();
    ds->open();
    ds->first();
    archive->SpeedButton2->click();
    return app::window<TxsjbxxForm>();
  }
  static QStringList shownNumbers() {
    QStringList out;
    db::Query *ds = app::dm().ADODS_xsda;
    for (ds->first(); !ds->eof(); ds->next())
      out << ds->field(u"学籍号"_s).toString();
    return out;
  }
};

// The files of the photo tables by name: a picture, text, a pipe, a
// folder, a device, pictures cut off, one whose header claims 12000 × 12000
// pixels, one of 21 MB. True when it was made (or nothing was asked for).
bool makePictureFile(StudentEnv &env, const QString &name, const QString &path) {
  const auto write = [&](const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
  };
  const auto encoded = [](const char *format) {
    QImage image(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        image.setPixel(x, y, qRgb(x, y, x ^ y));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
  };
  if (name.isEmpty())
    return true;
  if (name == u"新生.png")
    return !env.picture(name).isEmpty();
  if (name == u"notes.png")
    return write("not a picture\n");
  if (name == u"fifo.jpg")
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
  if (name == u"folder.jpg")
    return QDir().mkpath(path);
  if (name == u"device.jpg")
    return QFile::link(u"/dev/zero"_s, path);
  if (name.startsWith(u"cut.")) {
    const QByteArray whole = encoded(name.endsWith(u"jpg")   ? "JPG"
                                     : name.endsWith(u"png") ? "PNG"
                                                             : "BMP");
    return !whole.isEmpty() && write(whole.left(whole.size() / 2));
  }
  if (name == u"huge.bmp") {
    // The header of an uncompressed 24-bit BMP of 12000 × 12000 pixels, and
    // a few rows.
    QByteArray b(54, '\0');
    const auto put = [&b](int at, quint32 v) {
      for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    put(2, 54 + 36000u * 12000u);
    put(10, 54);
    put(14, 40);
    put(18, 12000);
    put(22, 12000);
    b[26] = 1, b[28] = 24;
    return write(b + QByteArray(36000 * 4, '\x7f'));
  }
  if (name == u"large.bmp") {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(encoded("BMP")) > 0 &&
           f.resize(21ll * 1024 * 1024);
  }
  return false;
}

} // namespace

class TestStudentWindows : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void studentNumber_data() {
    QTest::addColumn<bool>("add");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("rows");
    QTest::newRow("new") << true << u"S9"_s << u"学生档案录入成功！"_s << 5;
    QTest::newRow("duplicate") << true << u"S1"_s << u"重复的学籍号！"_s << 4;
    QTest::newRow("duplicate after trimming") << true << u"  s1 "_s << u"重复的学籍号！"_s << 4;
    QTest::newRow("duplicate in full width") << true << u"Ｓ１"_s << u"重复的学籍号！"_s << 4;
    QTest::newRow("blank") << true << u"   "_s << u"学籍号不能为空！"_s << 4;
    QTest::newRow("modify keeps its own") << false << u"S1"_s << QString() << 4;
  }
  void studentNumber() {
    QFETCH(bool, add);
    QFETCH(QString, number);
    QFETCH(QString, message);
    QFETCH(int, rows);
    StudentEnv env;
    QVERIFY(env.begin());
    auto *w = app::window<TxsjbxxForm>();
    if (add) {
      env.archive->SpeedButton1->click();
      QVERIFY(w->edit(u"Edit1"_s)->isEnabled());
      QCOMPARE(browse::controlText(w->control(u"RxSpinEdit1"_s)),
               QString::number(QDate::currentDate().year()));
      ListEnv::type(w, u"Edit1="_s + number);
      ListEnv::type(w, u"Edit2=新生"_s);
    } else {
      app::dm().ADODS_xsda->first();
      env.archive->SpeedButton2->click();
      QVERIFY(!w->edit(u"Edit1"_s)->isEnabled());
      QCOMPARE(w->edit(u"Edit1"_s)->text(), number);
      ListEnv::type(w, u"Edit2=张三丰"_s);
    }
    env.fixture.dialogs.clear();
    w->findChild<QPushButton *>(u"BitBtn1"_s)->click();
    QCOMPARE(env.fixture.dialogs.lastText(), message);
    QCOMPARE(StudentEnv::column(u"select [学籍号] from [学生档案]"_s).size(), rows);
    if (!add)
      QCOMPARE(StudentEnv::column(u"select [姓名] from [学生档案] where [学籍号]='S1'"_s),
               QStringList{u"张三丰"_s});
  }

  // The unique index is the last guard: a number that another computer wrote
  // with other case reaches the insert, whose refusal reads as the check's.
  void uniqueIndexReadsAsDuplicate() {
    StudentEnv env;
    QVERIFY(env.begin());
    auto *w = app::window<TxsjbxxForm>();
    env.archive->SpeedButton1->click();
    ListEnv::type(w, u"Edit1=S5"_s);
    ListEnv::type(w, u"Edit2=新生"_s);
    // Written after the window's check would have run.
    for (const QString &sql : testsupport::plantBefore(
             u"学生档案"_s, u"INSERT"_s, u"NEW.[学籍号]='S5' AND NEW.[姓名]='新生'"_s,
             u"INSERT INTO [学生档案] ([学籍号],[姓名]) VALUES ('S5','别人')"_s))
      env.exec(sql);
    env.fixture.dialogs.clear();
    w->findChild<QPushButton *>(u"BitBtn1"_s)->click();
    QCOMPARE(env.fixture.dialogs.texts(), QStringList{u"重复的学籍号！"_s});
    // The failed statement takes its trigger's row with it: nothing is written.
    QVERIFY(StudentEnv::column(u"select [姓名] from [学生档案] where [学籍号]='S5'"_s).isEmpty());
  }

  void missingPhotoKeepsItsPath() {
    StudentEnv env;
    QVERIFY(env.begin());
    const QString gone = u"/nonexistent/photos/S1.jpg"_s;
    env.exec(u"update [学生档案] set [照片]='%1' where [学籍号]='S1'"_s.arg(gone));
    env.archive->BitBtn1Click(); // the list again, with the path
    app::dm().ADODS_xsda->close();
    app::dm().ADODS_xsda->open();
    app::dm().ADODS_xsda->first();
    auto *w = app::window<TxsjbxxForm>();
    env.archive->SpeedButton2->click();
    QCOMPARE(w->PhotoPath, gone);
    QVERIFY(w->Image1->pixmap().isNull());
    env.fixture.dialogs.clear();
    w->N2Click();
    QCOMPARE(env.fixture.dialogs.lastText(), u"该学生照片不存在！"_s);
    w->findChild<QPushButton *>(u"BitBtn1"_s)->click();
    QCOMPARE(StudentEnv::column(u"select [照片] from [学生档案] where [学籍号]='S1'"_s),
             QStringList{gone});
  }

  // A stored photo shows over the whole frame, from the first opening on.
  void photoFillsItsFrame() {
    StudentEnv env;
    QVERIFY(env.begin());
    const QString path = env.picture(u"S1.png"_s, {300, 400});
    QVERIFY(!path.isEmpty());
    auto *w = env.modifyWithPhoto(path);
    QCOMPARE(w->PhotoPath, path);
    const QSize shown = w->Image1->pixmap().size();
    // Laid out as the operator sees it, the picture covers the label inside
    // the room kept for its focus frame.
    w->setAttribute(Qt::WA_DontShowOnScreen);
    w->show();
    QCOMPARE(shown, w->Image1->contentsRect().size());
    w->hide();
  }

  // "选择照片" through the window: a picture is shown and its full path
  // stored with the new student; a file that is no picture, one the loader
  // cannot read whole, one too large, anything but a regular file, or no
  // choice leaves the photo as it was and says why (the window never waits
  // on a pipe).
  void choosePhoto_data() {
    QTest::addColumn<QString>("chosen");  // a file made in the test folder, or none
    QTest::addColumn<QString>("refusal"); // what the message says; empty: no message
    QTest::newRow("a picture") << u"新生.png"_s << QString();
    QTest::newRow("no picture") << u"notes.png"_s << u"无法读取图片文件"_s;
    QTest::newRow("a pipe") << u"fifo.jpg"_s << u"不是普通文件"_s;
    QTest::newRow("a folder") << u"folder.jpg"_s << u"不是普通文件"_s;
    QTest::newRow("a device") << u"device.jpg"_s << u"不是普通文件"_s;
    QTest::newRow("a JPEG cut off") << u"cut.jpg"_s << u"不完整或已损坏：Corrupt JPEG data"_s;
    QTest::newRow("a BMP cut off") << u"cut.bmp"_s << u"不完整或已损坏"_s;
    QTest::newRow("a PNG cut off") << u"cut.png"_s << u"无法读取图片文件"_s;
    QTest::newRow("12000 x 12000 pixels")
        << u"huge.bmp"_s << u"12000 × 12000 像素，超过 4000 × 4000 像素的限制"_s;
    QTest::newRow("over 20 MB") << u"large.bmp"_s << u"超过 20 MB"_s;
    QTest::newRow("cancelled") << QString() << QString();
  }
  void choosePhoto() {
    QFETCH(QString, chosen);
    QFETCH(QString, refusal);
    StudentEnv env;
    QVERIFY(env.begin());
    const QString path = chosen.isEmpty() ? QString() : env.fixture.folder() + chosen;
    QVERIFY(makePictureFile(env, chosen, path));
    auto *w = app::window<TxsjbxxForm>();
    env.archive->SpeedButton1->click();
    ListEnv::type(w, u"Edit1=S8"_s);
    ListEnv::type(w, u"Edit2=新生"_s);
    env.fixture.dialogs.files.enqueue(path);
    env.fixture.dialogs.clear();
    QAction *choose = w->PopupMenu1->findChild<QAction *>(u"N1"_s);
    QVERIFY(choose && choose->isEnabled());
    choose->trigger();
    QCOMPARE(env.fixture.dialogs.lastFileDialog.caption, u"选择照片"_s);
    const bool taken = !chosen.isEmpty() && refusal.isEmpty();
    QCOMPARE(env.fixture.dialogs.messages.size(), refusal.isEmpty() ? 0 : 1);
    if (!refusal.isEmpty())
      QVERIFY2(env.fixture.dialogs.lastText().contains(refusal),
               qPrintable(env.fixture.dialogs.lastText()));
    QCOMPARE(w->PhotoPath, taken ? path : QString());
    QCOMPARE(w->Image1->pixmap().isNull(), !taken);
    w->findChild<QPushButton *>(u"BitBtn1"_s)->click();
    QCOMPARE(env.fixture.dialogs.lastText(), u"学生档案录入成功！"_s);
    const QStringList stored =
        StudentEnv::column(u"select [照片] from [学生档案] where [学籍号]='S8'"_s);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.value(0), taken ? path : QString());
  }

  // A stored photo the loader refuses (put there before the rule, or
  // changed on disk since) shows no picture when the student is shown, and
  // "放大照片" says why instead of opening an empty window.
  void storedPhotoRefused_data() {
    QTest::addColumn<QString>("stored");
    QTest::newRow("a pipe") << u"fifo.jpg"_s;
    QTest::newRow("12000 x 12000 pixels") << u"huge.bmp"_s;
    QTest::newRow("a JPEG cut off") << u"cut.jpg"_s;
  }
  void storedPhotoRefused() {
    QFETCH(QString, stored);
    StudentEnv env;
    QVERIFY(env.begin());
    const QString path = env.fixture.folder() + stored;
    QVERIFY(makePictureFile(env, stored, path));
    auto *w = env.modifyWithPhoto(path);
    QCOMPARE(w->PhotoPath, path);
    QVERIFY(w->Image1->pixmap().isNull());
    env.fixture.dialogs.clear();
    w->N2Click();
    QCOMPARE(env.fixture.dialogs.messages.size(), 1);
    QVERIFY2(env.fixture.dialogs.lastText().contains(path),
             qPrintable(env.fixture.dialogs.lastText()));
    QCOMPARE(env.fixture.dialogs.messages.last().icon, dialogs::Icon::Error);
    QVERIFY(!app::window<TphotoForm>()->isVisible());
    w->hide();
  }

  // The photo without the mouse: Tab reaches it after the fields and before
  // "确定"; Enter chooses one (as a double click does), the menu key opens
  // the photo menu.
  void photoByKeys() {
    StudentEnv env;
    QVERIFY(env.begin());
    const QString picture = env.picture(u"新生.png"_s);
    QVERIFY(!picture.isEmpty());
    auto *w = app::window<TxsjbxxForm>();
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto *ok = w->findChild<QPushButton *>(u"BitBtn1"_s);
    QWidget *last = nullptr; // the stop before "确定"
    for (QWidget *x = w->nextInFocusChain(); x != ok; x = x->nextInFocusChain())
      if (x->isVisible() && x->isEnabled() && (x->focusPolicy() & Qt::TabFocus))
        last = x;
    QCOMPARE(last, w->Image1);
    w->Image1->setFocus();
    env.fixture.dialogs.files.enqueue(picture);
    QTest::keyClick(w->Image1, Qt::Key_Return);
    QCOMPARE(env.fixture.dialogs.lastFileDialog.caption, u"选择照片"_s);
    QCOMPARE(w->PhotoPath, picture);
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(2, 2),
                              w->Image1->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(w->Image1, &menuKey);
    QVERIFY(w->PopupMenu1->isVisible());
    w->PopupMenu1->hide();
    w->hide();
  }

  // Two adds one after the other: after a save the window stays open for the
  // next student and starts it empty (number, name, photo); both students
  // are on file with what was typed for each.
  void consecutiveAdds() {
    StudentEnv env;
    QVERIFY(env.begin());
    const QString photo = env.picture(u"S8.png"_s);
    QVERIFY(!photo.isEmpty());
    auto *w = app::window<TxsjbxxForm>();
    env.archive->SpeedButton1->click();
    const struct {
      QString number, name, photo;
    } adds[] = {{u"S8"_s, u"甲"_s, photo}, {u"S9"_s, u"乙"_s, QString()}};
    for (const auto &a : adds) {
      QVERIFY(w->edit(u"Edit1"_s)->isEnabled());
      QCOMPARE(w->edit(u"Edit1"_s)->text(), QString());
      QCOMPARE(w->edit(u"Edit2"_s)->text(), QString());
      QCOMPARE(w->PhotoPath, QString());
      QVERIFY(w->Image1->pixmap().isNull());
      ListEnv::type(w, u"Edit1="_s + a.number);
      ListEnv::type(w, u"Edit2="_s + a.name);
      if (!a.photo.isEmpty()) {
        env.fixture.dialogs.files.enqueue(a.photo);
        w->PopupMenu1->findChild<QAction *>(u"N1"_s)->trigger();
      }
      env.fixture.dialogs.clear();
      w->findChild<QPushButton *>(u"BitBtn1"_s)->click();
      QCOMPARE(env.fixture.dialogs.lastText(), u"学生档案录入成功！"_s);
    }
    QCOMPARE(StudentEnv::column(u"select [学籍号]||'/'||[姓名]||'/'||coalesce([照片],'') from "
                                u"[学生档案] where [学籍号] in ('S8','S9') order by [学籍号]"_s),
             (QStringList{u"S8/甲/"_s + photo, u"S9/乙/"_s}));
    // The archive shows both new students.
    const QStringList shown = StudentEnv::shownNumbers();
    QVERIFY(shown.contains(u"S8"_s) && shown.contains(u"S9"_s));
  }

  // The archive without the mouse: every showing starts in the grid, the
  // arrows move the current student, and the list keys press their buttons.
  void archiveByKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("shown"); // the window shown, or the question asked
    const int none = Qt::NoModifier, ctrl = Qt::ControlModifier;
    QTest::newRow("Insert adds") << int(Qt::Key_Insert) << none << u"TxsjbxxForm"_s;
    QTest::newRow("F2 modifies") << int(Qt::Key_F2) << none << u"TxsjbxxForm"_s;
    QTest::newRow("Delete asks") << int(Qt::Key_Delete) << none << u"您确定删除本记录吗？"_s;
    QTest::newRow("Ctrl+F queries") << int(Qt::Key_F) << ctrl << u"TxsdacxForm"_s;
    QTest::newRow("Ctrl+P prints") << int(Qt::Key_P) << ctrl << u"TQuonPreview"_s;
  }
  void archiveByKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, shown);
    StudentEnv env;
    QVERIFY(env.begin());
    TxsdaxxForm *a = env.archive;
    a->show();
    a->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(a));
    QCOMPARE(QApplication::focusWidget(), a->DBGrid1);
    // Shown again after a button had the focus: the grid has it again.
    a->SpeedButton8->setFocus();
    a->hide();
    a->show();
    QCOMPARE(a->focusWidget(), a->DBGrid1);
    QTest::keyClick(a->DBGrid1, Qt::Key_Down);
    QCOMPARE(app::dm().ADODS_xsda->recNo(), 1);
    QStringList seen;
    env.fixture.dialogs.onModal = [&](QDialog *d) {
      seen << QString::fromLatin1(d->metaObject()->className());
      return 0;
    };
    env.fixture.dialogs.answers.enqueue(dialogs::Answer::Cancel);
    QTest::keyClick(a->DBGrid1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(seen + env.fixture.dialogs.texts(), QStringList{shown});
    QCOMPARE(StudentEnv::shownNumbers().size(), 4);
    a->hide();
  }

  void quickFind_data() {
    QTest::addColumn<QString>("klass");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("every student")
        << u"所有班级"_s << u""_s << QStringList{u"S1"_s, u"S2"_s, u"S3"_s, u"S4"_s};
    QTest::newRow("a class") << u"一班"_s << u"  "_s << QStringList{u"S1"_s, u"S2"_s};
    QTest::newRow("a quote") << u"所有班级"_s << u"O'N"_s << QStringList{u"S4"_s};
    QTest::newRow("a lone character") << u"二班"_s << u"王"_s << QStringList{u"S3"_s};
    QTest::newRow("class and name apart") << u"一班"_s << u"王"_s << QStringList{};
    // By pinyin: initials, full pinyin, a mix; a run of the name's syllables.
    QTest::newRow("initials") << u"所有班级"_s << u"zs"_s << QStringList{u"S1"_s};
    QTest::newRow("full pinyin") << u"所有班级"_s << u"Zhang San"_s << QStringList{u"S1"_s};
    QTest::newRow("a mix") << u"所有班级"_s << u"wangw"_s << QStringList{u"S3"_s};
    QTest::newRow("a given name") << u"所有班级"_s << u"si"_s << QStringList{u"S2"_s};
    QTest::newRow("pinyin and class") << u"二班"_s << u"ls"_s << QStringList{};
  }
  void quickFind() {
    QFETCH(QString, klass);
    QFETCH(QString, name);
    QFETCH(QStringList, shown);
    StudentEnv env;
    QVERIFY(env.begin());
    ListEnv::type(env.archive, u"ComboBox1="_s + klass);
    env.archive->Edit1->setText(name);
    env.archive->BitBtn1->click();
    QCOMPARE(StudentEnv::shownNumbers(), shown);
    // Closing drops the filter: the next opening shows everyone.
    env.archive->SpeedButton8->click();
    env.open(u"学生档案基本信息"_s);
    QCOMPARE(StudentEnv::shownNumbers().size(), 4);
  }

  // A heading orders the archive: names by pinyin (蔡 cai, 沈 shen, 叶 ye,
  // not by code point), ages as numbers, birth dates as dates; a second
  // click reverses; ties keep the stored order either way; print and export
  // follow the grid's order.
  void headingOrdersTheArchive_data() {
    QTest::addColumn<QStringList>("headings"); // clicked in turn
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("name") << QStringList{u"姓名"_s}
                          << QStringList{u"T3"_s, u"T2"_s, u"T4"_s, u"T1"_s};
    QTest::newRow("name reversed") << QStringList{u"姓名"_s, u"姓名"_s}
                                   << QStringList{u"T1"_s, u"T2"_s, u"T4"_s, u"T3"_s};
    QTest::newRow("age") << QStringList{u"年龄"_s} << QStringList{u"T1"_s, u"T3"_s, u"T2"_s, u"T4"_s};
    QTest::newRow("birth date") << QStringList{u"出生日期"_s}
                                << QStringList{u"T2"_s, u"T1"_s, u"T3"_s, u"T4"_s};
  }
  void headingOrdersTheArchive() {
    QFETCH(QStringList, headings);
    QFETCH(QStringList, shown);
    StudentEnv env;
    QVERIFY(env.begin());
    env.exec(u"delete from [学生档案]"_s);
    env.exec(u"insert into [学生档案] ([学籍号],[姓名],[出生日期],[年龄],[所在班级]) values"
             u"('T1','叶一','2010-05-01',9,'一班'),('T2','沈二','2009-12-31',10,'一班'),"
             u"('T3','蔡三','2010-05-01',9,'一班'),('T4','沈二','2011-01-01',12,'一班')"_s);
    env.archive->SpeedButton8->click(); // read again at the next opening
    env.open(u"学生档案基本信息"_s);
    env.archive->show();
    QHeaderView *h = env.archive->DBGrid1->horizontalHeader();
    for (const QString &heading : headings) {
      int column = -1;
      for (int c = 0; c < h->count(); ++c)
        if (h->model()->headerData(c, Qt::Horizontal).toString() == heading)
          column = c;
      QVERIFY2(column >= 0, qPrintable(heading));
      QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                        QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
    }
    QCOMPARE(StudentEnv::shownNumbers(), shown);
    // The printed list and the exported sheet in the same order.
    QStringList printed;
    env.fixture.dialogs.onModal = [&](QDialog *d) {
      if (auto *p = qobject_cast<TQuonPreview *>(d))
        printed = p->pages()->texts();
      return 0;
    };
    env.archive->SpeedButton6->click();
    QStringList printedOrder;
    for (const QString &t : printed)
      if (shown.contains(t))
        printedOrder << t;
    QCOMPARE(printedOrder, shown);
    const QString path = env.fixture.folder() + u"学生.xlsx"_s;
    env.fixture.dialogs.files.enqueue(path);
    env.archive->SpeedButton7->click();
    QCOMPARE(testsupport::cellsAmong(path, shown), shown);
  }

  void queryByKind_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("status and class")
        << QStringList{u"ComboBox2=在校"_s, u"ComboBox6=一班"_s} << QStringList{u"S1"_s};
    QTest::newRow("cohort") << QStringList{u"Edit14=2022"_s} << QStringList{u"S3"_s, u"S4"_s};
    QTest::newRow("fuzzy number") << QStringList{u"Edit1=3"_s} << QStringList{u"S3"_s};
    QTest::newRow("age greater") << QStringList{u"Edit7=10"_s, u"RadioButton1=on"_s}
                                 << QStringList{u"S2"_s, u"S3"_s};
    QTest::newRow("name by pinyin") << QStringList{u"Edit4=zhangsan"_s} << QStringList{u"S1"_s};
    QTest::newRow("age in full width") << QStringList{u"Edit7=１１"_s}
                                       << QStringList{u"S2"_s};
  }
  void queryByKind() {
    QFETCH(QStringList, typed);
    QFETCH(QStringList, shown);
    StudentEnv env;
    QVERIFY(env.begin());
    auto *q = app::window<TxsdacxForm>();
    env.archive->SpeedButton5->click();
    for (const QString &t : typed)
      ListEnv::type(q, t);
    q->BitBtn1Click();
    QCOMPARE(StudentEnv::shownNumbers(), shown);
  }

  // A criterion that is not a value of its column is refused in Chinese
  // before the list is touched: the archive shows what the last query left.
  void queryRefusalLeavesTheList_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("a cohort that is no number")
        << QStringList{u"Edit14=2025a"_s} << u"年段：“2025a”不是有效的数字！"_s;
    QTest::newRow("an age that is no number")
        << QStringList{u"Edit7=1-"_s} << u"年龄：“1-”不是有效的数字！"_s;
    QTest::newRow("a day that is no date")
        << QStringList{u"DateEdit1=2024-02-30"_s} << u"入学时间：“2024-02-30”不是有效的日期！"_s;
  }
  void queryRefusalLeavesTheList() {
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    StudentEnv env;
    QVERIFY(env.begin());
    auto *q = app::window<TxsdacxForm>();
    auto *run = q->findChild<QPushButton *>(u"BitBtn1"_s);
    env.archive->SpeedButton5->click();
    ListEnv::type(q, u"ComboBox6=一班"_s);
    run->click();
    QCOMPARE(StudentEnv::shownNumbers(), (QStringList{u"S1"_s, u"S2"_s}));
    env.archive->SpeedButton5->click();
    for (const QString &t : typed)
      ListEnv::type(q, t);
    env.fixture.dialogs.clear();
    run->click();
    QCOMPARE(env.fixture.dialogs.texts(), QStringList{message});
    QVERIFY(app::dm().ADODS_xsda->isOpen());
    QCOMPARE(StudentEnv::shownNumbers(), (QStringList{u"S1"_s, u"S2"_s}));
    QCOMPARE(env.archive->findChild<QAbstractItemView *>(u"DBGrid1"_s)->model()->rowCount(), 2);
  }

  void batchDefaultsAndCounts() {
    StudentEnv env;
    QVERIFY(env.begin());
    auto *b = app::window<TplczForm>();
    env.archive->SpeedButton4->click();
    QCOMPARE(b->RxSpinEdit1->value(), QDate::currentDate().year() - 3);
    QCOMPARE(b->Edit1->text(), u"1"_s);
    QCOMPARE(b->ComboBox1->currentIndex(), -1);
    // Rename 一班 to 二班, then raise the ages of 二班: the moved students too.
    b->CheckBox1->setChecked(true);
    ListEnv::type(b, u"ComboBox1=一班"_s);
    ListEnv::type(b, u"ComboBox2=二班"_s);
    b->CheckBox3->setChecked(true);
    ListEnv::type(b, u"ComboBox5=二班"_s);
    b->Edit1->setText(u"-1"_s);
    env.fixture.dialogs.clear();
    {
      // Both changes of the one press, one transaction.
      testsupport::CommitCounter counter(*app::dm().mainADOC);
      b->BitBtn1->click();
      if (counter.counting())
        QCOMPARE(counter.commits(), 1);
    }
    QCOMPARE(env.fixture.dialogs.lastText(), u"批量更改操作成功！共更改 6 人次。"_s);
    QCOMPARE(StudentEnv::column(u"select [年龄] from [学生档案] order by [学籍号]"_s),
             (QStringList{u"9"_s, u"10"_s, u"11"_s, QString()}));
    // Deleting the leavers: one student, nothing else.
    env.archive->SpeedButton4->click();
    b->CheckBox7->setChecked(true);
    b->BitBtn2->click();
    QCOMPARE(env.fixture.dialogs.lastText(), u"批量删除操作成功！共删除 1 名学生。"_s);
    QCOMPARE(StudentEnv::shownNumbers(), (QStringList{u"S1"_s, u"S3"_s, u"S4"_s}));
  }

  // Each button asks first, naming what it will do in numbers; 取消 leaves
  // every student as they were, OK runs it. A status goes to the students
  // of the class before the run, not to those a rename brings into it.
  void batchAsksFirst_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("deletes");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("after"); // 学籍号|所在班级|当前状态 after OK
    QTest::addColumn<int>("done");          // the students changed (each change) or deleted
    const QStringList before = {u"S1|一班|在校"_s, u"S2|一班|离校"_s, u"S3|二班|在校"_s,
                                u"S4|二班|在校"_s};
    QTest::newRow("merging into a class")
        << QStringList{u"CheckBox1=on"_s, u"ComboBox1=一班"_s, u"ComboBox2=二班"_s} << false
        << u"将 一班 的 2 名学生改为 二班\n二班 已有 2 名学生，合并后不能再分开"_s
        << QStringList{u"S1|二班|在校"_s, u"S2|二班|离校"_s, before[2], before[3]} << 2;
    QTest::newRow("renamed into a class whose status changes")
        << QStringList{u"CheckBox1=on"_s, u"ComboBox1=一班"_s, u"ComboBox2=二班"_s,
                       u"CheckBox2=on"_s, u"ComboBox3=二班"_s, u"ComboBox4=离校"_s}
        << false
        << u"将 一班 的 2 名学生改为 二班\n二班 已有 2 名学生，合并后不能再分开\n"
           u"将 二班 的 2 名学生状态改为 离校\n"
           u"（学生状态按本次运行前的班级更改：由 一班 改名转入 二班 的 2 名学生不改状态）"_s
        << QStringList{u"S1|二班|在校"_s, u"S2|二班|离校"_s, u"S3|二班|离校"_s, u"S4|二班|离校"_s}
        << 4;
    QTest::newRow("ages of a class and of all")
        << QStringList{u"CheckBox3=on"_s, u"ComboBox5=二班"_s, u"Edit1=2"_s, u"CheckBox4=on"_s}
        << false << u"将 二班 的 2 名学生年龄增加 2 岁\n将全部 4 名学生年龄增加 1 岁"_s << before
        << 6;
    QTest::newRow("a cohort") << QStringList{u"CheckBox6=on"_s, u"RxSpinEdit1=2022"_s} << true
                              << u"将删除 2 名学生（2022 级）\n删除后不能恢复"_s
                              << QStringList{before[0], before[1]} << 2;
    QTest::newRow("a class and the leavers, one student in both")
        << QStringList{u"CheckBox5=on"_s, u"ComboBox6=一班"_s, u"CheckBox7=on"_s} << true
        << u"将删除 2 名学生（一班）\n将删除 1 名学生（离校）\n共删除 2 名学生，删除后不能恢复"_s
        << QStringList{before[2], before[3]} << 2;
    QTest::newRow("everyone") << QStringList{u"CheckBox8=on"_s} << true
                              << u"将删除全部 4 名学生\n删除后不能恢复"_s << QStringList{} << 4;
  }
  void batchAsksFirst() {
    QFETCH(QStringList, typed);
    QFETCH(bool, deletes);
    QFETCH(QString, question);
    QFETCH(QStringList, after);
    QFETCH(int, done);
    StudentEnv env;
    QVERIFY(env.begin());
    const QString rows =
        u"select [学籍号] || '|' || [所在班级] || '|' || [当前状态] from [学生档案] "
        u"order by [学籍号]"_s;
    const QString ages = u"select [年龄] from [学生档案] order by [学籍号]"_s;
    const QStringList before = StudentEnv::column(rows), agesBefore = StudentEnv::column(ages);
    auto *b = app::window<TplczForm>();
    for (dialogs::Answer answer : {dialogs::Answer::Cancel, dialogs::Answer::Ok}) {
      env.archive->SpeedButton4->click();
      for (const QString &t : typed)
        ListEnv::type(b, t);
      env.fixture.dialogs.clear();
      env.fixture.dialogs.answers.enqueue(answer);
      (deletes ? b->BitBtn2 : b->BitBtn1)->click();
      QVERIFY(!env.fixture.dialogs.messages.isEmpty());
      const testsupport::RecordedMessage &asked = env.fixture.dialogs.messages.first();
      QCOMPARE(asked.text, question + u"\n\n确定执行吗？"_s);
      QCOMPARE(asked.title, deletes ? u"批量删除"_s : u"批量更改"_s);
      QCOMPARE(asked.buttons, dialogs::Buttons::OkCancel);
      QCOMPARE(asked.defaultAnswer, dialogs::Answer::Cancel);
      if (answer == dialogs::Answer::Cancel) {
        QCOMPARE(env.fixture.dialogs.messages.size(), 1);
        QCOMPARE(StudentEnv::column(rows), before);
        QCOMPARE(StudentEnv::column(ages), agesBefore);
      } else {
        QCOMPARE(env.fixture.dialogs.lastText(),
                 (deletes ? u"批量删除操作成功！共删除 %1 名学生。"_s
                          : u"批量更改操作成功！共更改 %1 人次。"_s)
                     .arg(done));
        QCOMPARE(StudentEnv::column(rows), after);
      }
    }
  }

  void batchMissingClassChangesNothing() {
    StudentEnv env;
    QVERIFY(env.begin());
    auto *b = app::window<TplczForm>();
    env.archive->SpeedButton4->click();
    b->CheckBox5->setChecked(true);
    b->BitBtn2->click();
    QCOMPARE(env.fixture.dialogs.lastText(), u"删除班级名称不能为空！"_s);
    QCOMPARE(StudentEnv::column(u"select [学籍号] from [学生档案]"_s).size(), 4);
  }

  // A failure in the middle of a run leaves every student as they were.
  void batchIsAllOrNothing() {
    StudentEnv env;
    QVERIFY(env.begin());
    for (int i = 0; i < 200; ++i)
      env.exec(
          u"insert into [学生档案] ([学籍号],[姓名],[所在班级],[年龄]) values('T%1','生%1','三班',%1)"_s
              .arg(i, 3, 10, QChar(u'0')));
    for (const QString &sql : testsupport::plantFailure(u"学生档案"_s, u"UPDATE"_s,
                                                        u"OLD.[学籍号]='T100'"_s, u"disk full"_s))
      env.exec(sql);
    const QStringList before =
        StudentEnv::column(u"select [年龄] from [学生档案] order by [学籍号]"_s);
    auto *b = app::window<TplczForm>();
    env.archive->SpeedButton4->click();
    b->CheckBox1->setChecked(true);
    ListEnv::type(b, u"ComboBox1=一班"_s);
    ListEnv::type(b, u"ComboBox2=二班"_s);
    b->CheckBox4->setChecked(true);
    env.fixture.dialogs.clear();
    b->BitBtn1->click();
    QVERIFY(env.fixture.dialogs.lastText().contains(u"disk full"_s));
    QCOMPARE(StudentEnv::column(u"select [年龄] from [学生档案] order by [学籍号]"_s), before);
    QCOMPARE(StudentEnv::column(u"select [学籍号] from [学生档案] where [所在班级]='一班'"_s),
             (QStringList{u"S1"_s, u"S2"_s}));
    QVERIFY(app::dm().ADODS_xsda->isOpen());
  }
};

SCHOOLMS_TEST(TestStudentWindows)
#include "studentwindows.moc"
