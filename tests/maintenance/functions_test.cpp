// The four maintenance functions of the main window: each opens its window,
// backup and restore with the backup folder beside the program in the field.
#include "app/context.h"
#include "maintenance/backup.h"
#include "maintenance/restore.h"
#include "maintenance/sjql.h"
#include "maintenance/sjys.h"
#include "support/appfixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;

// Checks the maintenance windows as the user meets them: which window a function name opens, where
// each stands in the program's window list, and the exact words on it. Each test starts the
// program afresh in a fixture and reaches the windows through the context's window list or
// app::window. Modal windows are answered by a scripted handler, so nothing waits for a user. The
// tables of rows give the expected names and texts, and one test body checks them all.
class MaintenanceFunctionsTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Each row gives the function's name, the object name of the window it must open, and whether
  // that window has a path field to be filled.
  void functionOpensItsWindow_data() {
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("backupFolder");
    QTest::newRow("数据备份") << "数据备份"
                              << "TbackupForm" << true;
    QTest::newRow("数据恢复") << "数据恢复"
                              << "TrestoreForm" << true;
    QTest::newRow("数据压缩") << "数据压缩"
                              << "TsjysForm" << false;
    QTest::newRow("数据清理") << "数据清理"
                              << "TsjqlForm" << false;
  }
  void functionOpensItsWindow() {
    QFETCH(QString, function);
    QFETCH(QString, window);
    QFETCH(bool, backupFolder);
    testsupport::AppFixture f;
    QVERIFY(f.start());
    // The folder name is joined without a separator, so f.folder() has to end in one.
    const QString folder = QDir::toNativeSeparators(f.folder() + QStringLiteral("backup"));
    // Stale text is put in both path fields first, so the later comparison passes only if opening
    // the window fills the field anew. The casts give the list a single pointer type.
    for (auto *w : {static_cast<maint::PathForm *>(app::window<TbackupForm>()),
                    static_cast<maint::PathForm *>(app::window<TrestoreForm>())})
      w->Edit1->setText(QStringLiteral("从上次留下的"));
    QString fieldWhenShown;
    // Runs in place of the modal loop, at the moment the window is shown, and notes the field's
    // text then. Rejected closes the window without starting the operation. For windows that are
    // no PathForm the noted text stays empty.
    f.dialogs.onModal = [&](QDialog *d) {
      if (auto *p = qobject_cast<maint::PathForm *>(d))
        fieldWhenShown = p->Edit1->text();
      return int(QDialog::Rejected);
    };
    QVERIFY(app::ctx().windows().runFunction(function));
    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.dialogs.shown.first()->objectName(), window);
    // For backup and restore the proposed folder must also exist on disk by now, not just be named
    // in the field.
    if (backupFolder) {
      QCOMPARE(fieldWhenShown, folder);
      QVERIFY(QFileInfo(folder).isDir());
    }
  }

  // Fixes the order in the window list: restore, backup, compaction, cleaning. Other windows may
  // stand between them, as only the relative positions are compared.
  void windowsTakeTheirPlaces() {
    testsupport::AppFixture f;
    QVERIFY(f.start());
    const auto &all = app::ctx().windows().all();
    // Index of a window in the list, found by its address.
    const auto place = [&](QWidget *w) {
      return int(std::find(all.begin(), all.end(), w) - all.begin());
    };
    QVERIFY(place(app::window<TrestoreForm>()) < place(app::window<TbackupForm>()));
    QVERIFY(place(app::window<TbackupForm>()) < place(app::window<TsjysForm>()));
    QVERIFY(place(app::window<TsjysForm>()) < place(app::window<TsjqlForm>()));
    QCOMPARE(app::window<TbackupForm>()->windowTitle(), QStringLiteral("数据备份"));
    QCOMPARE(app::window<TrestoreForm>()->windowTitle(), QStringLiteral("数据恢复"));
    QCOMPARE(app::window<TsjysForm>()->windowTitle(), QStringLiteral("数据压缩"));
    QCOMPARE(app::window<TsjqlForm>()->windowTitle(), QStringLiteral("数据清理"));
  }

  // The words on the four windows, exactly.
  void windowTexts_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("texts"); // control name, text, ...
    QTest::newRow("数据备份") << "TbackupForm"
                              << QStringList{u"Label1"_s,   u"数据备份"_s, u"Label2"_s,
                                             u"备份路径"_s, u"BitBtn2"_s,  u"选择路径"_s,
                                             u"BitBtn1"_s,  u"备份"_s,     u"BitBtn3"_s,
                                             u"取消"_s};
    QTest::newRow("数据恢复") << "TrestoreForm"
                              << QStringList{u"Label1"_s,   u"数据恢复"_s, u"Label2"_s,
                                             u"恢复文件"_s, u"BitBtn2"_s,  u"选择文件"_s,
                                             u"BitBtn1"_s,  u"恢复"_s,     u"BitBtn3"_s,
                                             u"取消"_s};
    // The memo texts are compared character for character, so the leading blank line, the indents
    // and the closing line break all count.
    QTest::newRow("数据压缩") << "TsjysForm"
                              << QStringList{u"BitBtn1"_s, u"开始压缩"_s, u"Memo1"_s,
                                             u"\n    随着输入数据的增多，数据库文件\n"
                                             u"自然会相应加大。本系统具有数据压缩\n"
                                             u"功能，以便于更快地搜索数据。用户在\n"
                                             u"使用本功能前必须关闭主窗口以外的其\n"
                                             u"它所有窗口。\n"_s};
    // Unlike the compaction text, this one starts with a line of four spaces and has no line break
    // at the end.
    QTest::newRow("数据清理") << "TsjqlForm"
                              << QStringList{u"BitBtn1"_s, u"开始清理"_s, u"Memo1"_s,
                                             u"    \n    系统数据只能清理一次，请慎重使\n"
                                             u"用本功能。本功能负责清理档案管理、\n"
                                             u"人事变动、学生成绩、考勤管理和其它\n"
                                             u"管理等信息，而基本信息则保留，如需\n"
                                             u"清理请用户自行删除。"_s};
  }
  void windowTexts() {
    QFETCH(QString, window);
    QFETCH(QStringList, texts);
    testsupport::AppFixture f;
    QVERIFY(f.start());
    const auto &all = app::ctx().windows().all();
    // The row holds the window's name as a string, so the window is looked up by object name, not
    // by type as app::window does.
    const auto it =
        std::find_if(all.begin(), all.end(), [&](QWidget *x) { return x->objectName() == window; });
    QVERIFY(it != all.end());
    QWidget *w = *it;
    // Steps through pairs of control name and text. The ten strings of the backup row give i = 0,
    // 2, 4, 6 and 8; testing i + 1 keeps the second of a pair within the list.
    for (int i = 0; i + 1 < texts.size(); i += 2) {
      QWidget *c = w->findChild<QWidget *>(texts[i]);
      QVERIFY2(c, qPrintable(texts[i]));
      // Labels, buttons and memos each give their text by a different call. A control of any other
      // kind leaves this empty, and the comparison below then fails, since every expected text has
      // content.
      QString text;
      if (auto *l = qobject_cast<QLabel *>(c))
        text = l->text();
      else if (auto *b = qobject_cast<QAbstractButton *>(c))
        text = b->text();
      else if (auto *m = qobject_cast<QPlainTextEdit *>(c)) {
        text = m->toPlainText();
        // The memos are explanations to the user and must not be editable.
        QVERIFY(m->isReadOnly());
      }
      QCOMPARE(text, texts[i + 1]);
    }
  }
};

SCHOOLMS_TEST(MaintenanceFunctionsTest)
#include "functions_test.moc"
