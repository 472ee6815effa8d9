// Saving through the entry windows of classes, courses, dormitories and
// departments, and the consistency of their descriptors with their windows.
#include "basic/bjcx.h"
#include "basic/lists.h"
#include "browse/entrywindow.h"
#include "browse/querywindow.h"
#include "platform/db/query.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"
#include "support/listenv.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using testsupport::ListEnv;

namespace {
// An insert statement names its table before its columns, so the first bracketed name is the
// table: "insert into [班级] ([班级编号],..." gives 班级. Without a bracketed name the result is an empty
// string.
QString tableOf(const browse::ListTable &l) {
  return QRegularExpression(u"\\[([^\\]]+)\\]"_s).match(l.insertSql()).captured(1);
}
} // namespace

// The saving tests drive the windows as a user would: a function is opened in the browse window,
// SpeedButton1Click brings up its entry window, and the onModal hook types and presses buttons
// inside that call. The other tests save nothing; they hold the ListTable descriptors against
// their statements, controls and table columns.
class TestEntrySaves : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The stored column lists only what the typing should add, without the row that save() puts in
  // beforehand. An empty list therefore means the save was refused.
  void save_data() {
    QTest::addColumn<QString>("function");
    QTest::addColumn<QStringList>("typed");  // control=text (a combo box: the entry picked)
    QTest::addColumn<QString>("message");    // the one message shown
    QTest::addColumn<QStringList>("stored"); // the table's rows afterwards
    const QString cls = u"班级登记"_s, course = u"课程登记"_s, dorm = u"宿舍登记"_s,
                  dept = u"部门登记"_s;
    // Three blanks in Edit2 count as no name, because the text is trimmed before the check.
    QTest::newRow("class: name required") << cls << QStringList{u"Edit1=G1"_s, u"Edit2=   "_s}
                                          << u"班级名称不能为空！"_s << QStringList{};
    // A stored row is its values joined by "|" in column order, without the key. Here the eight
    // values are an empty number, the name, three empty ones, a count of 0 for the count left
    // blank, and two more empty ones.
    QTest::newRow("class: only the name")
        << cls << QStringList{u"Edit2=高一(1)班"_s} << u"班级信息录入成功！"_s
        << QStringList{u"|高一(1)班||||0||"_s};
    // Blanks are cut at both ends only, and the quotes inside the name must reach the table
    // unchanged.
    QTest::newRow("class: trimmed, quotes, picks")
        << cls << QStringList{u"Edit1= G1 "_s, u"Edit2=  O'Neil \"A\" 班 "_s, u"ComboBox1=实验班"_s,
                              u"Edit5= 45 "_s, u"ComboBox2=理科"_s,           u"Edit6= 备注 "_s}
        << u"班级信息录入成功！"_s << QStringList{u"G1|O'Neil \"A\" 班|||实验班|45|理科|备注"_s};
    QTest::newRow("class: pasted letters in the count")
        << cls << QStringList{u"Edit2=一班"_s, u"Edit5=12a"_s}
        << u"班级人数：“12a”不是有效的整数！"_s << QStringList{};
    // All digits, but above 2147483647, the largest 32-bit integer, so it gets the same message as
    // letters do.
    QTest::newRow("class: count too large")
        << cls << QStringList{u"Edit2=一班"_s, u"Edit5=99999999999"_s}
        << u"班级人数：“99999999999”不是有效的整数！"_s << QStringList{};
    QTest::newRow("course: name required")
        << course << QStringList{u"Edit1=K1"_s} << u"课程名称不能为空！"_s << QStringList{};
    // A combo box without a pick does not block the save; the type is stored empty.
    QTest::newRow("course: no type picked") << course << QStringList{u"Edit2= 语文 "_s}
                                            << u"课程信息录入成功！"_s << QStringList{u"|语文||"_s};
    QTest::newRow("dormitory: number required")
        << dorm << QStringList{u"Edit2=1234"_s} << u"宿舍号不能为空！"_s << QStringList{};
    QTest::newRow("dormitory: empty count is 0")
        << dorm << QStringList{u"Edit1=101"_s, u"Edit4=朝南"_s} << u"宿舍信息录入成功！"_s
        << QStringList{u"101||0|朝南"_s};
    QTest::newRow("department: name required") << dept << QStringList{u"Edit1=B1"_s, u"Edit3=5"_s}
                                               << u"部门名称不能为空！"_s << QStringList{};
    QTest::newRow("department: all fields")
        << dept << QStringList{u"Edit1=B1"_s, u"Edit2=教务处"_s, u"Edit3=5"_s}
        << u"部门信息录入成功！"_s << QStringList{u"B1|教务处|5|"_s};
  }
  // Runs one save and checks the message, the table and the open list together, so that a refused
  // save is shown to change none of the rows.
  void save() {
    QFETCH(QString, function);
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    QFETCH(QStringList, stored);
    ListEnv env;
    QVERIFY(env.start());
    // The picks in the typed column, such as 实验班 and 理科, must be in these tables before the entry
    // window opens, since its combo boxes are filled from them.
    env.exec(u"insert into [班级类别] ([类别]) values('普通班'),('实验班')"_s);
    env.exec(u"insert into [班级系组] ([系组]) values('文科'),('理科')"_s);
    browse::ListTable *list = ListEnv::list(function);
    const QString table = tableOf(*list);
    // One row is in the list already: a failed save must leave it showing.
    env.exec(u"insert into [%1] ([%2]) values('已有')"_s.arg(table, list->fields[1].column));
    // The earlier row is read back instead of spelled out, as the columns it leaves unset differ
    // from table to table. It comes first because it was inserted first.
    stored.prepend(ListEnv::tableRows(table).value(0));
    env.open(function);
    browse::EntryWindow *e = list->entry();
    // The hook has to be set before SpeedButton1Click, which does not return until the entry
    // window is done. It captures by reference, so the locals it uses must outlive that click.
    env.fixture.dialogs.onModal = [&](QDialog *) {
      for (const QString &t : typed)
        ListEnv::type(e, t);
      e->BitBtn1Click();
      return 0;
    };
    env.browser->SpeedButton1Click();
    QCOMPARE(env.fixture.dialogs.texts(), QStringList{message});
    const auto &m = env.fixture.dialogs.messages.first();
    QCOMPARE(m.title, u"提示信息"_s);
    // The expected outcome is derived from the message: a text ending in 录入成功！ means a row was
    // written. Success is shown with the Warning icon, a refusal with Error.
    const bool ok = message.endsWith(u"录入成功！"_s);
    QCOMPARE(m.icon, ok ? dialogs::Icon::Warning : dialogs::Icon::Error);
    QCOMPARE(ListEnv::tableRows(table), stored);
    // The list stays open and shows what is stored.
    QVERIFY(list->bound()->isOpen());
    QCOMPARE(env.shownRows(), stored);
    QVERIFY(env.browser->DBGrid1->isColumnHidden(0));
    if (ok) {
      // The cast is unchecked, so the descriptor may name only line edits here; combo boxes keep
      // their choice.
      for (const QString &name : list->emptiedAfterAddControls())
        QCOMPARE(static_cast<QLineEdit *>(e->control(name))->text(), QString());
      QVERIFY(e->addMode); // stays open for the next row
    }
  }

  // Equal rows are allowed: nothing rejects the second 一班, and both saves report success.
  void twoEqualRowsInARow() {
    ListEnv env;
    QVERIFY(env.start());
    env.exec(u"insert into [班级类别] ([类别]) values('普通班')"_s);
    env.open(u"班级登记"_s);
    auto *e = basic::classList().entry();
    QStringList shownAfterFirst, kept;
    env.fixture.dialogs.onModal = [&](QDialog *) {
      auto *combo = static_cast<QComboBox *>(e->control(u"ComboBox1"_s));
      // The only category inserted above is 普通班, so it is entry 0. It is picked once, outside the
      // loop, to show that the second save still finds it.
      combo->setCurrentIndex(0);
      for (int i = 0; i < 2; ++i) {
        // The name is typed again in each round because a successful save empties Edit2.
        static_cast<QLineEdit *>(e->control(u"Edit2"_s))->setText(u"一班"_s);
        e->BitBtn1Click();
        // Taken while the entry window is still open, which proves that the list behind it is
        // refreshed by the save and not by the closing.
        if (i == 0)
          shownAfterFirst = env.shownRows();
        kept << combo->currentText(); // the combo box keeps its choice
      }
      return 0;
    };
    env.browser->SpeedButton1Click();
    QCOMPARE(shownAfterFirst, QStringList{u"|一班|||普通班|0||"_s});
    QCOMPARE(kept, (QStringList{u"普通班"_s, u"普通班"_s}));
    QCOMPARE(env.fixture.dialogs.texts(),
             (QStringList{u"班级信息录入成功！"_s, u"班级信息录入成功！"_s}));
    QCOMPARE(env.shownRows().size(), 2);
  }

  // Text is typed before BitBtn2 is pressed, so there is something to lose; leaving must neither
  // store it nor ask about it.
  void cancelWritesNothing() {
    ListEnv env;
    QVERIFY(env.start());
    env.open(u"部门登记"_s);
    auto *e = basic::departmentList().entry();
    env.fixture.dialogs.onModal = [&](QDialog *) {
      static_cast<QLineEdit *>(e->control(u"Edit2"_s))->setText(u"教务处"_s);
      e->findChild<QPushButton *>(u"BitBtn2"_s)->click();
      return 0;
    };
    env.browser->SpeedButton1Click();
    QVERIFY(env.fixture.dialogs.messages.isEmpty());
    QCOMPARE(ListEnv::tableRows(u"部门"_s), QStringList{});
  }

  // The texts are compared exactly, down to the case of "values" and "Values". The key parameter
  // :bh occurs only in the where clause of an update.
  void statements_data() {
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("update");
    QTest::newRow("class")
        << u"班级登记"_s
        << u"insert into [班级] ([班级编号],[班级名称],[年段],[班主任],[类别],[班级人数],[系组],"
           u"[备注]) values(:bjbh,:bjmc,:nd,:bzr,:lb,:bjrs,:xz,:bz)"_s
        << u"update [班级] set [班级编号]=:bjbh,[班级名称]=:bjmc,[年段]=:nd,[班主任]=:bzr,"
           u"[类别]=:lb,[班级人数]=:bjrs,[系组]=:xz,[备注]=:bz where [编号]=:bh"_s;
    QTest::newRow("course")
        << u"课程登记"_s
        << u"insert into [课程] ([课程编号],[课程名称],[类型],[备注]) values(:kcbh,:kcmc,:lx,:bz)"_s
        << u"update [课程] set [课程编号]=:kcbh,[课程名称]=:kcmc,[类型]=:lx,[备注]=:bz where "
           u"[编号]=:bh"_s;
    QTest::newRow("dormitory")
        << u"宿舍登记"_s
        << u"insert into [宿舍] ([宿舍号],[宿舍电话],[人数],[备注]) Values(:ssh,:ssdh,:rs,:bz)"_s
        << u"update [宿舍] set [宿舍号]=:ssh,[宿舍电话]=:ssdh,[人数]=:rs,[备注]=:bz where [编号]=:bh"_s;
    QTest::newRow("department")
        << u"部门登记"_s
        << u"insert into [部门] ([部门编号],[部门名称],[人数],[备注]) Values(:bmbh,:bmmc,:rs,:bz)"_s
        << u"update [部门] set [部门编号]=:bmbh,[部门名称]=:bmmc,[人数]=:rs,[备注]=:bz where [编号]=:bh"_s;
  }
  void statements() {
    QFETCH(QString, function);
    ListEnv env;
    QVERIFY(env.start());
    // QTEST fetches the expected column by its name, so only the function needs a QFETCH.
    QTEST(ListEnv::list(function)->insertSql(), "insert");
    QTEST(ListEnv::list(function)->updateSql(), "update");
  }

  // Every control a descriptor names exists in its windows with the right
  // type, and both statements name exactly the descriptor's parameters.
  void descriptorsMatchTheirWindows_data() {
    QTest::addColumn<QString>("function");
    for (const char16_t *f : {u"班级登记", u"课程登记", u"宿舍登记", u"部门登记"})
      QTest::newRow(QString::fromUtf16(f).toUtf8()) << QString::fromUtf16(f);
  }
  void descriptorsMatchTheirWindows() {
    QFETCH(QString, function);
    ListEnv env;
    QVERIFY(env.start());
    browse::ListTable *l = ListEnv::list(function);
    browse::EntryWindow *e = l->entry();
    browse::QueryWindow *q = l->query();
    // Both windows are dereferenced below, so a missing one has to end the test here.
    QVERIFY(e && q);
    QStringList params;
    for (const browse::Field &f : l->fields) {
      QVERIFY2(e->control(f.control), qPrintable(f.control));
      // Compared both ways: a Pick field without a combo box fails, and so does a combo box on a
      // field of another kind.
      QCOMPARE(bool(qobject_cast<QComboBox *>(e->control(f.control))),
               f.kind == browse::Kind::Pick);
      params << f.param;
    }
    QStringList names = l->emptiedAfterAddControls();
    for (const browse::Field &f : l->fields)
      if (f.required || !f.listSql.isEmpty())
        names << f.control;
    for (const QString &n : names)
      QVERIFY2(e->control(n), qPrintable(n));
    for (const browse::Criterion &c : l->criteria) {
      QVERIFY2(q->check(c.check), qPrintable(c.check));
      QVERIFY2(q->control(c.control), qPrintable(c.control));
      QVERIFY(l->bound()->fieldIndex(c.column) >= 0 || !l->bound()->isOpen());
      if (!c.listSql.isEmpty())
        QVERIFY(q->findChild<widgets::ComboBox *>(c.control));
    }
    // Collects the parameter names in the order of the statement and keeps repeats, so a name used
    // twice makes the comparison fail.
    auto paramsOf = [](const QString &sql) {
      QStringList out;
      for (const auto &m : QRegularExpression(u":(\\w+)"_s).globalMatch(sql))
        out << m.captured(1);
      return out;
    };
    // Sorted on both sides, because only the set of names matters here, not their order.
    params.sort();
    QStringList ins = paramsOf(l->insertSql()), upd = paramsOf(l->updateSql());
    ins.sort();
    QCOMPARE(ins, params);
    QVERIFY(l->updateSql().endsWith(u"where [编号]=:bh"_s));
    // The key is no field of the descriptor, so it is taken out before comparing. Whole names are
    // matched, so bjbh stays.
    upd.removeAll(u"bh"_s);
    upd.sort();
    QCOMPARE(upd, params);
    // Every column of the table except the key is copied by Modify.
    db::Query *ds = l->bound();
    // The dataset must be open before its columns can be counted. The key is the one column
    // without a field: eight fields for 班级 mean nine columns.
    ds->open();
    QCOMPARE(l->fields.size(), ds->fieldCount() - 1);
    // Index 0 is the key, so the test for above 0 rejects both an unknown column and a field bound
    // to the key.
    for (const browse::Field &f : l->fields)
      QVERIFY2(ds->fieldIndex(f.column) > 0, qPrintable(f.column));
    // The key column is hidden in the grid and has no width of its own.
    QCOMPARE(l->widths.size(), ds->fieldCount() - 1);
  }
};
SCHOOLMS_TEST(TestEntrySaves)
#include "entrysaves.moc"
