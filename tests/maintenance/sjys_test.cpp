// Compaction: the same data in a file no larger, swapped in by rename; a
// stale target does not stop it; on failure the live file is untouched.
#include "app/schoolmsDM.h"
#include "maintenance/sjys.h"
#include "app/ysgc.h"
#include "maintsupport.h"
#include "support/progresswatch.h"
#include "support/appfixture.h"


#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using testsupport::AppFixture;

class CompactionTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void healthyFileKeepsItsDataAndShrinks_data() {
    QTest::addColumn<bool>("staleTarget");
    QTest::newRow("no earlier target") << false;
    QTest::newRow("stale school1.vqd from an earlier failure") << true;
  }
  void healthyFileKeepsItsDataAndShrinks() {
    QFETCH(bool, staleTarget);
    SCHOOLMS_FILE_ONLY();
    AppFixture f(60);
    QVERIFY(f.start());
    // Free pages inside the file: many rows written, then deleted.
    for (int i = 0; i < 300; ++i)
      app::dm().change(QStringLiteral("insert into [班级] ([班级名称],[备注]) values (:n,:r)"),
                       {{QStringLiteral("n"), QStringLiteral("临时班%1").arg(i)},
                        {QStringLiteral("r"), QString(200, u'废')}});
    app::dm().change(QStringLiteral("delete from [班级] where [班级名称] like '临时班%'"));
    const QByteArray rows = mainttest::contentsHash(*app::dm().mainADOC);
    const QString live = f.context->databasePath();
    const qint64 sizeBefore = QFileInfo(live).size();
    const QString target = f.folder() + QStringLiteral("data/school1.vqd");
    if (staleTarget) {
      QFile stale(target);
      QVERIFY(stale.open(QIODevice::WriteOnly));
      stale.write("half a file from an earlier attempt");
    }

    auto *w = app::window<TsjysForm>();
    w->BitBtn1->click();
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("恭喜，您已经压缩数据成功！")});
    QCOMPARE(f.dialogs.messages.last().icon, dialogs::Icon::Warning);
    QVERIFY(!app::window<TysgcForm>()->isVisible());
    QCOMPARE(app::window<TysgcForm>()->Panel1->text(), QStringLiteral("正在压缩，请稍候......"));
    QCOMPARE(app::window<TysgcForm>()->windowTitle(), QStringLiteral("压缩数据"));

    QVERIFY(app::dm().mainADOC->isOpen());
    QCOMPARE(mainttest::contentsHash(*app::dm().mainADOC), rows);
    QVERIFY2(QFileInfo(live).size() < sizeBefore,
             qPrintable(QStringLiteral("%1 -> %2").arg(sizeBefore).arg(QFileInfo(live).size())));
    QVERIFY(!QFileInfo::exists(target));
    // A second compaction of a compact file does not make it larger.
    const qint64 compact = QFileInfo(live).size();
    f.dialogs.clear();
    w->BitBtn1->click();
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("恭喜，您已经压缩数据成功！")});
    QVERIFY(QFileInfo(live).size() <= compact);
    QCOMPARE(mainttest::contentsHash(*app::dm().mainADOC), rows);
  }

  void targetThatCannotBeWrittenLeavesTheLiveFile() {
    SCHOOLMS_FILE_ONLY();
    AppFixture f;
    QVERIFY(f.start());
    const QString live = f.context->databasePath();
    const QByteArray before = mainttest::fileHash(live);
    // A folder in the way of the target cannot be removed or written over.
    const QString target = f.folder() + QStringLiteral("data/school1.vqd");
    QVERIFY(QDir().mkpath(target + QStringLiteral("/kept")));

    app::window<TsjysForm>()->BitBtn1->click();
    QCOMPARE(f.dialogs.texts(),
             QStringList{QStringLiteral(
                 "压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。")});
    QCOMPARE(f.dialogs.messages.last().icon, dialogs::Icon::Warning);
    QCOMPARE(mainttest::fileHash(live), before);
    QVERIFY(QFileInfo(target + QStringLiteral("/kept")).isDir());
    QVERIFY(!app::window<TysgcForm>()->isVisible());
    QVERIFY(app::dm().mainADOC->isOpen());
    app::dm().change(QStringLiteral("insert into [班级] ([班级名称]) values ('压缩失败后')"));
  }

  void liveFileWithAForeignObjectIsNotSwapped() {
    // The compacted file carries what the live one holds: a trigger planted
    // in the live file makes the new file fail its check, and nothing moves.
    SCHOOLMS_FILE_ONLY(); // the live and the compacted file
    AppFixture f;
    QVERIFY(f.start());
    app::dm().mainADOC->execute(QStringLiteral(
        u"CREATE TRIGGER wipe AFTER INSERT ON [班级] BEGIN DELETE FROM [学生档案]; END"));
    const QString live = f.context->databasePath();
    const QByteArray before = mainttest::fileHash(live);
    app::window<TsjysForm>()->BitBtn1->click();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY2(f.dialogs.lastText().startsWith(QStringLiteral("压缩失败！")) &&
                 f.dialogs.lastText().contains(QStringLiteral("触发器 [wipe]")),
             qPrintable(f.dialogs.lastText()));
    QCOMPARE(mainttest::fileHash(live), before);
    QVERIFY(!QFileInfo::exists(f.folder() + QStringLiteral("data/school1.vqd")));
    QVERIFY(app::dm().mainADOC->isOpen());
  }

  // A compaction that takes a while shows its stages, the share of the copy
  // and keeps the notice out of the dialog's way; both are gone before the
  // closing message.
  void longCompactionShowsItsProgress() {
    SCHOOLMS_FILE_ONLY();
    AppFixture f(200);
    QVERIFY(f.start());
    QStringList seen;
    QHash<QString, int> highest;
    bool noticeOverDialog = false, shownAtCopy = false;
    // Every step counts as long.
    const testsupport::WatchProgress watch([&](dialogs::Progress &p) {
      const QString key = p.title() + u'|' + p.stage();
      if (seen.isEmpty() || seen.last() != key)
        seen << key;
      highest[key] = std::max(highest.value(key), p.percent());
      const bool shown = p.dialog() && p.dialog()->isVisible();
      QCOMPARE(p.title(), QStringLiteral("压缩数据"));
      shownAtCopy |= shown && p.stage() == QStringLiteral("正在压缩数据……");
      noticeOverDialog |= shown && app::window<TysgcForm>()->isVisible();
    });
    bool leftAtMessage = false;
    f.dialogs.onMessage = [&](const testsupport::RecordedMessage &) {
      for (QWidget *w : QApplication::topLevelWidgets())
        if ((qobject_cast<QProgressDialog *>(w) || qobject_cast<TysgcForm *>(w)) && w->isVisible())
          leftAtMessage = true;
    };
    app::window<TsjysForm>()->BitBtn1->click();
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("恭喜，您已经压缩数据成功！")});
    QCOMPARE(seen, (QStringList{QStringLiteral("压缩数据|正在压缩数据……"),
                                QStringLiteral("压缩数据|正在检查压缩后的文件……"),
                                QStringLiteral("压缩数据|正在打开数据库……")}));
    QCOMPARE(highest.value(QStringLiteral("压缩数据|正在压缩数据……")), 100);
    QVERIFY(shownAtCopy);
    QVERIFY(!noticeOverDialog);
    QVERIFY(!leftAtMessage);
  }

  void progressWindow() {
    AppFixture f;
    QVERIFY(f.start());
    auto *p = app::window<TysgcForm>();
    QCOMPARE(p->size(), QSize(292, 46));
    QVERIFY(p->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(p->property("unskinned").toBool());
    QVERIFY(p->Panel1->property("unskinned").toBool());
    p->showProgress(QStringLiteral("清理数据"), QStringLiteral("正在清理，请稍候......"));
    QCOMPARE(p->windowTitle(), QStringLiteral("清理数据"));
    QCOMPARE(p->Panel1->geometry(), p->rect());
    p->hide();
  }
};

SCHOOLMS_TEST(CompactionTest)
#include "sjys_test.moc"
