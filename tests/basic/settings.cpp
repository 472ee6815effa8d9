// The list-setting windows: class categories and groups, and the other
// settings (attendance types, exam types, time periods).
#include "basic/bjdjsingle.h"
#include "basic/bjsz.h"
#include "basic/qtdj.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"
#include "support/commits.h"
#include "support/gridinput.h"
#include "support/listenv.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using testsupport::ListEnv;

using testsupport::typeIntoCell;

class TestSettings : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void classSettingsStorePendingRowsOnClose() {
    ListEnv env;
    QVERIFY(env.start());
    env.exec(u"insert into [班级类别] ([类别]) values('普通班'),('实验班')"_s);
    auto *sz = app::window<TbjszForm>();
    bool setUp = false;
    QStringList storedBeforeClose;
    env.fixture.dialogs.onModal = [&](QDialog *w) -> int {
      if (w != sz)
        return 0;
      sz->show();
      auto *grid = sz->grids[0];
      setUp = sz->PageControl1->currentIndex() == 0 && grid->isColumnHidden(0) &&
              grid->columnWidth(1) == 180 && app::dm().ADODS_xz->isOpen();
      // Changing a cell and leaving the row stores the change at once.
      grid->setCurrentIndex(grid->model()->index(0, 1));
      grid->model()->setData(grid->currentIndex(), u"普通班A"_s);
      grid->setCurrentIndex(grid->model()->index(1, 1));
      storedBeforeClose = ListEnv::tableRows(u"班级类别"_s);
      // A new row typed and not left is stored when the close box is used.
      // "增加" pressed twice stores no empty row before the typed one.
      sz->findChild<QPushButton *>(u"BitBtn1"_s)->click();
      sz->findChild<QPushButton *>(u"BitBtn1"_s)->click();
      typeIntoCell(grid, u"艺术班"_s);
      // An added row with nothing typed into it on the other tab is dropped.
      sz->PageControl1->setCurrentIndex(1);
      sz->findChild<QPushButton *>(u"BitBtn1"_s)->click();
      sz->close();
      return 0;
    };
    auto *entry = app::window<TbjdjsingleForm>();
    entry->BitBtn3->click();
    QVERIFY(setUp);
    QCOMPARE(storedBeforeClose, (QStringList{u"普通班A"_s, u"实验班"_s}));
    QCOMPARE(ListEnv::tableRows(u"班级类别"_s),
             (QStringList{u"普通班A"_s, u"实验班"_s, u"艺术班"_s}));
    QCOMPARE(ListEnv::tableRows(u"班级系组"_s), QStringList{});
    QVERIFY(!app::dm().ADODS_lb->isOpen());
    QVERIFY(!app::dm().ADODS_xz->isOpen());
    // The entry window's list is refilled only when the browse window opens it.
    QCOMPARE(entry->combo(u"ComboBox1"_s)->count(), 0);
    env.open(u"班级登记"_s);
    env.fixture.dialogs.onModal = nullptr;
    env.browser->SpeedButton1Click();
    QCOMPARE(entry->combo(u"ComboBox1"_s)->count(), 3);
    QCOMPARE(entry->combo(u"ComboBox1"_s)->itemText(2), u"艺术班"_s);
  }

  void deleteTakesTheCurrentRowWithoutAQuestion() {
    ListEnv env;
    QVERIFY(env.start());
    env.exec(u"insert into [考试类型] ([考试类型]) values('期中'),('期末'),('月考')"_s);
    auto *qt = app::window<TqtdjForm>();
    QStringList widths;
    env.fixture.dialogs.onModal = [&](QDialog *) -> int {
      for (auto *g : qt->grids)
        widths << QString::number(g->columnWidth(1));
      auto *remove = qt->findChild<QPushButton *>(u"BitBtn3"_s);
      remove->click(); // the first tab is empty: nothing happens
      qt->PageControl1->setCurrentIndex(1);
      qt->grids[1]->setCurrentIndex(qt->grids[1]->model()->index(1, 1));
      remove->click();
      qt->findChild<QPushButton *>(u"BitBtn2"_s)->click(); // 退出
      return 0;
    };
    QVERIFY(app::ctx().windows().runFunction(u"其它"_s));
    QCOMPARE(widths, (QStringList{u"200"_s, u"200"_s, u"200"_s}));
    QVERIFY(env.fixture.dialogs.messages.isEmpty());
    QCOMPARE(ListEnv::tableRows(u"考试类型"_s), (QStringList{u"期中"_s, u"月考"_s}));
    QCOMPARE(ListEnv::tableRows(u"考勤类型"_s), QStringList{});
    for (db::Query *q : {app::dm().ADODS_kqlx, app::dm().ADODS_kslx, app::dm().ADODS_sjd})
      QVERIFY(!q->isOpen());
  }

  // New rows typed on two tabs and not left yet are stored on exit in one
  // transaction.
  void pendingRowsOfEveryTabCommitOnce() {
    ListEnv env;
    QVERIFY(env.start());
    auto *qt = app::window<TqtdjForm>();
    int commits = -1;
    env.fixture.dialogs.onModal = [&](QDialog *) -> int {
      qt->show();
      auto *add = qt->findChild<QPushButton *>(u"BitBtn1"_s);
      for (int tab : {0, 1}) {
        qt->PageControl1->setCurrentIndex(tab);
        add->click();
        typeIntoCell(qt->grids[tab], tab == 0 ? u"病假"_s : u"期中"_s);
      }
      testsupport::CommitCounter counter(*app::dm().mainADOC);
      qt->findChild<QPushButton *>(u"BitBtn2"_s)->click(); // 退出
      commits = counter.commits();
      return 0;
    };
    QVERIFY(app::ctx().windows().runFunction(u"其它"_s));
    QCOMPARE(ListEnv::tableRows(u"考勤类型"_s), QStringList{u"病假"_s});
    QCOMPARE(ListEnv::tableRows(u"考试类型"_s), QStringList{u"期中"_s});
    QCOMPARE(commits, 1);
  }

  void otherSettingsOpenOnTheFirstTab() {
    ListEnv env;
    QVERIFY(env.start());
    auto *qt = app::window<TqtdjForm>();
    qt->PageControl1->setCurrentIndex(2);
    int tab = -1;
    env.fixture.dialogs.onModal = [&](QDialog *) -> int {
      tab = qt->PageControl1->currentIndex();
      qt->show();
      qt->PageControl1->setCurrentIndex(2);
      qt->findChild<QPushButton *>(u"BitBtn1"_s)->click();
      typeIntoCell(qt->grids[2], u"2026学年上"_s);
      qt->reject(); // Esc and the close box end here
      return 0;
    };
    app::ctx().windows().runFunction(u"其它"_s);
    QCOMPARE(tab, 0);
    QCOMPARE(ListEnv::tableRows(u"时间段"_s), QStringList{u"2026学年上"_s});
  }
};
SCHOOLMS_TEST(TestSettings)
#include "settings.moc"
