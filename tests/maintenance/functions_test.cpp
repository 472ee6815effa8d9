// The four maintenance functions of the main window: each opens its window,
// backup and restore with the backup folder beside the program in the field.
#include "app/context.h"
#include "maintenance/backup.h"
#include "maintenance/restore.h"
#include "maintenance/sjql.h"
#include "maintenance/sjys.h"
#include "support/appfixture.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <algorithm>

class MaintenanceFunctionsTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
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
    const QString folder = QDir::toNativeSeparators(f.folder() + QStringLiteral("backup"));
    for (auto *w : {static_cast<maint::PathForm *>(app::window<TbackupForm>()),
                    static_cast<maint::PathForm *>(app::window<TrestoreForm>())})
      w->Edit1->setText(QStringLiteral("从上次留下的"));
    QString fieldWhenShown;
    f.dialogs.onModal = [&](QDialog *d) {
      if (auto *p = qobject_cast<maint::PathForm *>(d))
        fieldWhenShown = p->Edit1->text();
      return int(QDialog::Rejected);
    };
    QVERIFY(app::ctx().windows().runFunction(function));
    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.dialogs.shown.first()->objectName(), window);
    if (backupFolder) {
      QCOMPARE(fieldWhenShown, folder);
      QVERIFY(QFileInfo(folder).isDir());
    }
  }

  void windowsTakeTheirPlaces() {
    testsupport::AppFixture f;
    QVERIFY(f.start());
    const auto &all = app::ctx().windows().all();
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
};

SCHOOLMS_TEST(MaintenanceFunctionsTest)
#include "functions_test.moc"
