// The window "旧版数据导入": the dry run writes nothing and shows per table
// the rows found and stored and each row not stored as it is; the import asks
// with the counts, keeps a safety copy and replaces the database's contents
// in one transaction; a file it refuses leaves the database as it was.
#include "jetfiles.h"

#include "app/context.h"
#include "app/password.h"
#include "app/schoolmsDM.h"
#include "maintenance/jbdr.h"
#include "support/appfixture.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QHeaderView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Env {
  testsupport::AppFixture f;
  TjbdrForm *w = nullptr;
  QString old;

  bool begin(const QString &password = u"pq35mz09bkds"_s) {
    if (!f.start())
      return false;
    old = f.folder() + u"old.vqd"_s;
    if (!jettest::writeChecked(old, jettest::oldSchool(), {password}))
      return false;
    w = app::window<TjbdrForm>();
    w->prepare();
    w->Edit1->setText(old);
    return true;
  }
  static QString one(const QString &sql) {
    const QStringList v = app::dm().listValues(sql);
    return v.isEmpty() ? QString() : v.first();
  }
  static QString students() { return one(u"select count(*) from [学生档案]"_s); }
  void press(QPushButton *b) {
    QVERIFY(b->isEnabled());
    b->click();
  }
};

} // namespace

class JbdrWindowTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void dryRunThenImport() {
    Env env;
    QVERIFY(env.begin());
    QCOMPARE(env.w->Edit2->text(), testsupport::defaultPassword());
    QCOMPARE(env.w->Edit2->echoMode(), QLineEdit::Password);
    app::dm().mainADOC->execute(u"insert into [学生档案] ([学籍号],[姓名]) values ('X9','现有')"_s);
    // The photos copied into a folder: S001's is there (in other case), S002's not.
    const QString photos = env.f.folder() + u"照片"_s;
    QVERIFY(QDir().mkpath(photos));
    QFile photo(photos + u"/s001.jpg"_s);
    QVERIFY(photo.open(QIODevice::WriteOnly));
    photo.write("jpeg");
    photo.close();
    env.w->Edit3->setText(QDir::toNativeSeparators(photos));
    env.press(env.w->BitBtn3);
    QVERIFY(env.f.dialogs.messages.isEmpty());
    QVERIFY(env.w->plan().has_value());
    // Written nothing.
    QCOMPARE(Env::students(), u"1"_s);
    QTableWidget *tables = env.w->StringGrid1;
    int row = -1;
    for (int r = 0; r < tables->rowCount(); ++r)
      if (tables->item(r, 0)->text() == u"学生档案")
        row = r;
    QVERIFY(row >= 0);
    QCOMPARE(tables->item(row, 1)->text(), u"5"_s);
    QCOMPARE(tables->item(row, 2)->text(), u"5"_s);
    QCOMPARE(tables->item(row, 3)->text(), u"2"_s);
    // Shown as the window opens, the four counts of a table are all in view:
    // the rows not stored as they are never hide behind a scroll.
    env.w->setAttribute(Qt::WA_DontShowOnScreen);
    env.w->show();
    QTest::qWait(0);
    QVERIFY2(tables->horizontalHeader()->length() <= tables->viewport()->width(),
             qPrintable(u"%1 > %2"_s.arg(tables->horizontalHeader()->length())
                            .arg(tables->viewport()->width())));
    env.w->hide();
    QCOMPARE(env.w->StringGrid2->rowCount(), 3);
    QCOMPARE(env.w->StringGrid2->item(2, 2)->text(), u"[学籍号]：“S001”与第 1 行重复，存为空学籍号"_s);
    QVERIFY(env.w->Label4->text().contains(u"不导入：表 [旧版临时表]：本系统没有这个表"_s));
    QVERIFY2(env.w->Label4->text().contains(u"照片：在文件夹中找到 1 张，缺少 1 张"_s),
             qPrintable(env.w->Label4->text()));

    // Cancelled at the question: nothing written, no copy.
    env.f.dialogs.answers.enqueue(dialogs::Answer::Cancel);
    env.press(env.w->BitBtn4);
    QCOMPARE(env.f.dialogs.messages.size(), 1);
    QVERIFY2(env.f.dialogs.lastText().startsWith(u"将用旧版数据库的 18 行替换当前数据库的全部内容"_s),
             qPrintable(env.f.dialogs.lastText()));
    QCOMPARE(Env::students(), u"1"_s);
    const QString copy = app::ctx().databasePath() + u".before-jet-import"_s;
    QVERIFY(!QFile::exists(copy) || testsupport::onServer());

    env.f.dialogs.messages.clear();
    env.press(env.w->BitBtn4);
    QCOMPARE(env.f.dialogs.messages.size(), 2);
    QCOMPARE(env.f.dialogs.lastText(),
             u"导入完成：存入 18 行，其中 3 行未能照原样存入。\n导入前的数据库已保存为："_s +
                 QDir::toNativeSeparators(copy));
    QVERIFY(QFile::exists(copy));
    QCOMPARE(Env::students(), u"5"_s); // replaced, not added to
    QCOMPARE(Env::one(u"select count(*) from [学生档案] where [学籍号]='X9'"_s), u"0"_s);
    QVERIFY(security::verifyPassword(
        Env::one(u"select [操作密码] from [操作人员] where [操作人员]='王老师'"_s), u" ab c1"_s));
    QCOMPARE(Env::one(u"select [照片] from [学生档案] where [学籍号]='S001'"_s),
             QDir::toNativeSeparators(photos + u"/s001.jpg"_s));
    QCOMPARE(Env::one(u"select [照片] from [学生档案] where [学籍号]='S002'"_s),
             u"D:\\照片\\S002.jpg"_s);
  }

  // A file refused (here: its password is another) leaves the database as
  // it was and makes no copy.
  void refusedFileWritesNothing() {
    Env env;
    QVERIFY(env.begin(u"另一个密码"_s));
    const QString before = Env::one(u"select count(*) from [操作人员]"_s);
    env.press(env.w->BitBtn4);
    QCOMPARE(env.f.dialogs.messages.size(), 1);
    QVERIFY(env.f.dialogs.lastText().startsWith(u"不能导入：旧版数据库的密码不对"_s));
    QCOMPARE(Env::one(u"select count(*) from [操作人员]"_s), before);
    QVERIFY(!env.w->plan().has_value());
    QVERIFY(!QFile::exists(app::ctx().databasePath() + u".before-jet-import"_s));
    // With its password the preview goes through.
    env.f.dialogs.messages.clear();
    env.w->Edit2->setText(u"另一个密码"_s);
    env.press(env.w->BitBtn3);
    QVERIFY(env.f.dialogs.messages.isEmpty());
    QVERIFY(env.w->plan().has_value());
  }
};

SCHOOLMS_TEST(JbdrWindowTest)
#include "jbdr_test.moc"
