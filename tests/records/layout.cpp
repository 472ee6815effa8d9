// The student archive's column widths, column by column, and the order of
// the permission window's lists: the order the rows were added in, not that
// of the indexes over their names.
#include "app/context.h"
#include "platform/widgets/datagrid.h"
#include "recordsenv.h"
#include "security/czysz.h"
#include "security/gzrysingle.h"
#include "students/lists.h"
#include "students/xsdaxx.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using testsupport::RecordsEnv;

// Checks what two windows show: the column widths of the archive grid and the row order of two
// lists in the permission window. The single test method runs once per data row, each time in its
// own RecordsEnv, and branches on the list name. The permission branch does its work inside the
// modal hook, collects both lists there and compares them once runFunction has returned.
class TestLayout : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void listLayout_data() {
    QTest::addColumn<QString>("list");
    QTest::newRow("archive widths") << u"archive"_s;
    QTest::newRow("operators in table order") << u"operators"_s;
    QTest::newRow("functions in table order") << u"functions"_s;
  }
  void listLayout() {
    QFETCH(QString, list);
    RecordsEnv env;
    QVERIFY(env.begin());
    if (list == u"archive"_s) {
      env.exec(u"insert into [学生档案] ([学籍号],[姓名]) values('S1','张三')"_s);
      env.open(u"学生档案基本信息"_s);
      widgets::DataGrid *grid = app::window<TxsdaxxForm>()->DBGrid1;
      // 学籍号 80, 入学时间 80, 姓名 60, 性别 100, ... 备注 150; 照片 hidden.
      const QList<int> wanted = {80, 80, 60, 100, 80, 80, 80, 60, 80, 120,
                                 80, 80, 80, 120, 80, 80, 80, 60, 150};
      QList<int> widths;
      // A hidden column counts as 0, so one hidden among the first 19 fails the comparison as 0
      // against its wanted width.
      for (int c = 0; c < wanted.size(); ++c)
        widths << (grid->isColumnHidden(c) ? 0 : grid->columnWidth(c));
      QCOMPARE(widths, wanted);
      QVERIFY(grid->isColumnHidden(19));
      return;
    }
    auto *window = app::window<TczszForm>();
    auto *entry = app::window<TgzrysingleForm>();
    QStringList operators, functions;
    QString adding;
    // The hook is entered for the permission window and again, nested, for the entry dialog; d
    // tells the two apart.
    env.fixture.dialogs.onModal = [&](QDialog *d) {
      if (d == entry) {
        entry->Edit1->setText(adding);
        entry->Edit2->setText(u"p"_s);
        entry->Edit3->setText(u"p"_s);
        entry->BitBtn1Click();
      } else if (d == window) {
        // Added in this order; by name 安老师 would come first.
        for (const QString &name : {u"张老师"_s, u"安老师"_s}) {
          // Set before the click, since the nested hook call copies it into Edit1 while the click
          // is still running.
          adding = name;
          window->BitBtn1Click();
        }
        // Both queries are read here, after the two adds and before reject() ends the window.
        db::Query *ops = app::dm().ADODS_gzry, *perms = app::dm().ADOQ_czqx;
        for (int r = 0; r < ops->recordCount(); ++r)
          operators << ops->value(r, 0).toString();
        for (int r = 0; r < perms->recordCount(); ++r)
          functions << perms->value(r, 2).toString();
        window->reject();
      }
      return 0;
    };
    QVERIFY(app::ctx().windows().runFunction(u"操作权限"_s));
    if (list == u"operators"_s)
      QCOMPARE(operators, (QStringList{u"张老师"_s, u"安老师"_s}));
    else
      QCOMPARE(functions, RecordsEnv::column(u"select [系统功能名称] from [操作权限集合表]"_s));
  }
};
SCHOOLMS_TEST(TestLayout)
#include "layout.moc"
