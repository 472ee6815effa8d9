// A screen reader reads the list grid cell by cell through Qt's accessible
// table: after every refresh of the list (a save, a delete, a query, a sort)
// each cell it hands out says what the grid shows at that place, rows that
// were there before the refresh included.
#include "basic/bjdjsingle.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/widgets/datagrid.h"
#include "support/listenv.h"

#include <QAccessible>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using testsupport::ListEnv;

namespace {

// Every shown cell as the accessible table hands it out, against the model:
// the mismatches, as "row,column: read / shown".
QStringList unreadable(widgets::DataGrid *grid) {
  QStringList wrong;
  QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
  QAccessibleTableInterface *cells = table ? table->tableInterface() : nullptr;
  if (!cells)
    return {u"no accessible table"_s};
  const QAbstractItemModel *m = grid->model();
  if (cells->rowCount() != m->rowCount())
    wrong << u"rows %1 / %2"_s.arg(cells->rowCount()).arg(m->rowCount());
  for (int r = 0; r < m->rowCount(); ++r)
    for (int c = 0; c < m->columnCount(); ++c) {
      if (grid->isColumnHidden(c))
        continue;
      const QString shown = m->index(r, c).data().toString();
      QAccessibleInterface *cell = cells->cellAt(r, c);
      const QString read = cell && cell->isValid() ? cell->text(QAccessible::Name) : u"<none>"_s;
      // Its place is where the grid draws it.
      const QRect drawn(grid->viewport()->mapToGlobal(grid->visualRect(m->index(r, c)).topLeft()),
                        grid->visualRect(m->index(r, c)).size());
      if (read != shown || (cell && cell->rect() != drawn))
        wrong << u"%1,%2: %3 / %4"_s.arg(r).arg(c).arg(read, shown);
    }
  return wrong;
}

} // namespace

class TestAccessibleGrid : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void cellsReadAfterEveryRefresh_data() {
    QTest::addColumn<QString>("refresh");
    QTest::addColumn<bool>("active");
    // Each also runs once with the accessibility of the desktop switched on
    // (a screen reader running), where Qt itself hears of the changes.
    for (bool active : {false, true}) {
      const QString tail = active ? u", screen reader on"_s : QString();
      QTest::newRow(qPrintable(u"save"_s + tail)) << u"save"_s << active;
      QTest::newRow(qPrintable(u"delete"_s + tail)) << u"delete"_s << active;
      QTest::newRow(qPrintable(u"query"_s + tail)) << u"query"_s << active;
      QTest::newRow(qPrintable(u"sort"_s + tail)) << u"sort"_s << active;
      QTest::newRow(qPrintable(u"reopen"_s + tail)) << u"reopen"_s << active;
    }
  }
  void cellsReadAfterEveryRefresh() {
    QFETCH(QString, refresh);
    QFETCH(bool, active);
    QAccessible::setActive(active);
    ListEnv env;
    QVERIFY(env.start());
    env.exec(u"insert into [班级] ([班级名称],[年段],[班级人数]) values('一班','高一',40),"
             u"('二班','高二',41),('三班','高一',42)"_s);
    env.open(u"班级登记"_s);
    widgets::DataGrid *grid = env.browser->DBGrid1;
    env.browser->show();
    QVERIFY(QTest::qWaitForWindowExposed(env.browser));
    QVERIFY2(unreadable(grid).isEmpty(), qPrintable(unreadable(grid).join(u"; "_s)));

    if (refresh == u"save") {
      auto *e = app::window<TbjdjsingleForm>();
      env.fixture.dialogs.onModal = [&](QDialog *w) {
        if (w == e) {
          e->edit(u"Edit2"_s)->setText(u"零班"_s);
          e->BitBtn1Click();
        }
        return 0;
      };
      env.browser->SpeedButton1Click();
      QCOMPARE(grid->model()->rowCount(), 4);
    } else if (refresh == u"delete") {
      grid->setCurrentIndex(grid->model()->index(0, 1));
      env.browser->SpeedButton3Click();
      QCOMPARE(grid->model()->rowCount(), 2);
    } else if (refresh == u"query") {
      env.query(u"班级登记"_s, {u"Edit3=高一"_s});
      QCOMPARE(grid->model()->rowCount(), 2);
    } else if (refresh == u"sort") {
      // Twice on the heading of 班级人数: the largest first.
      Q_EMIT grid->horizontalHeader()->sectionClicked(6);
      Q_EMIT grid->horizontalHeader()->sectionClicked(6);
      QCOMPARE(grid->model()->index(0, 2).data().toString(), u"三班"_s);
    } else {
      env.browser->bound()->close();
      env.exec(u"update [班级] set [班级名称]='第一班' where [班级名称]='一班'"_s);
      env.browser->bound()->open();
    }
    QVERIFY2(unreadable(grid).isEmpty(), qPrintable(unreadable(grid).join(u"; "_s)));
    env.browser->hide();
  }
  void cleanup() { QAccessible::setActive(false); }
};

SCHOOLMS_TEST(TestAccessibleGrid)
#include "accessiblegrid.moc"
