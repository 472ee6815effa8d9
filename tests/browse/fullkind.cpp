// The entry and query machinery on a table with every kind of column: dates,
// decimals, counts, yes/no; and the full query kind (fuzzy and strict text,
// date ranges, comparisons). The table is declared here and its windows are
// built from the declaration alone.
#include "browse/entrywindow.h"
#include "browse/querywindow.h"
#include "browse/registerlist.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/dateedit.h"
#include "support/progresswatch.h"
#include "support/listenv.h"

#include <QCheckBox>
#include <QProgressDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using browse::Match;
using testsupport::ListEnv;

namespace {

// The declaration drives both the windows and the SQL table made in begin(). Its order is the
// order of the grid columns, with the automatic number first and hidden.
const schema::Table kRecords = {u"测试记录"_s,
                                {{u"编号"_s, schema::Kind::AutoNumber},
                                 {u"名称"_s, schema::Kind::Text},
                                 {u"日期"_s, schema::Kind::Date},
                                 {u"金额"_s, schema::Kind::Number},
                                 {u"次数"_s, schema::Kind::Integer},
                                 {u"在校"_s, schema::Kind::Bool},
                                 {u"类别"_s, schema::Kind::Text}}};

// Builds the list once, on the first call, and hands out the same object afterwards. The windows,
// the registration and the grid widths therefore come from one declaration.
browse::ListTable &recordList() {
  static browse::ListTable l = [] {
    // The list takes the place of an existing function, whose dataset ADODS_zcfy is pointed at the
    // test table in begin().
    browse::ListTable d(app::Function::zcfy, kRecords);
    // Six widths for seven columns: the hidden number has none.
    d.widths = {90, 90, 90, 90, 90, 90};
    d.entryCaption = u"测试记录"_s;
    d.field(u"名称"_s, u"Edit1"_s, u"名称："_s, u"mc"_s).require(u"名称不能为空！"_s);
    // The default is a function that returns a fixed day, so the test does not depend on the date
    // it is run.
    d.field(u"日期"_s, u"DateEdit1"_s, u"日期："_s, u"rq"_s).defaultTo([] {
      return u"2026-01-15"_s;
    });
    d.field(u"金额"_s, u"Edit2"_s, u"金额："_s, u"je"_s);
    d.field(u"次数"_s, u"Edit3"_s, u"次数："_s, u"cs"_s);
    d.field(u"在校"_s, u"CheckBox1"_s, u"在校："_s, u"zx"_s).keep();
    // 类别 can be queried but has no entry field, so a row saved through the entry window has
    // nothing in its last column.
    d.successMessage = u"测试信息录入成功！"_s;
    d.queryCaption = u"测试查询"_s;
    // Names the pair of boxes for the full query: CheckBox9 is fuzzy, CheckBox10 is strict.
    d.full(u"CheckBox9"_s, u"CheckBox10"_s);
    // This criterion follows the pair: "like" with stars around the text when fuzzy is ticked,
    // equality otherwise.
    d.criterion(u"CheckBox1"_s, u"名称"_s, u"名称"_s, Match::Fuzzy, u"Edit1"_s);
    // Two fields share one box. The first gives ">=", the second "<=", and either may be left
    // empty.
    d.criterion(u"CheckBox2"_s, u"日期"_s, u"日期"_s, Match::DateRange, u"DateEdit1"_s,
                u"DateEdit2"_s);
    // The radio buttons choose the operator: RadioButton1 is greater, RadioButton2 equal,
    // RadioButton3 less.
    d.criterion(u"CheckBox3"_s, u"金额"_s, u"金额"_s, Match::Compare, u"Edit2"_s);
    // Exact compares for equality whatever the fuzzy and strict boxes say.
    d.criterion(u"CheckBox4"_s, u"类别"_s, u"类别"_s, Match::Exact, u"ComboBox1"_s);
    return d;
  }();
  return l;
}

// A started program with the table [测试记录] listed in the browse window.
struct RecordEnv : ListEnv {
  // Both pointers stay null until begin() has succeeded.
  browse::EntryWindow *entry = nullptr;
  browse::QueryWindow *query = nullptr;
  // Starts the program, creates the table, points the dataset at it, then registers the list and
  // fetches its windows. Call it once, and check the result before using the members.
  bool begin() {
    if (!start())
      return false;
    QStringList columns;
    // The column definitions come from kRecords, so the table in the database cannot drift from
    // the declaration.
    for (const schema::Column &c : kRecords.columns)
      columns << u'[' + c.name + u"] "_s + schema::sqlType(c.kind);
    app::dm().mainADOC->execute(u"create table [测试记录] (%1)"_s.arg(columns.join(u',')));
    app::dm().ADODS_zcfy->setSQL(u"select * from [测试记录]"_s);
    browse::registerList(app::ctx().windows(), recordList());
    entry = recordList().entry();
    query = recordList().query();
    return true;
  }
  // Opens the list without running the function: the dataset is opened first, then bound, then the
  // grid gets its widths and hidden column. Rows inserted before this call are in the list.
  void showList() {
    db::Query *ds = app::dm().ADODS_zcfy;
    ds->open();
    browser->bind(ds);
    browser->SetupBrowseGrid(recordList().widths);
  }
  // The result is null if no child has both this name and this type. The callers use it directly,
  // so the name must match the declaration in recordList().
  template <class T> T *in(QWidget *w, const char *name) {
    return w->findChild<T *>(QLatin1String(name));
  }
};

// A filter's conditions as "column operator value".
QStringList described(const db::Filter &filter) {
  // In the order of db::Condition::Op.
  const char *const ops[] = {"=", "<>", "like", "<", "<=", ">", ">=", "pinyin"};
  // The operator text is found by using the enum value as an index, so the array has to follow the
  // order of db::Condition::Op. A fuzzy condition on 三 comes out as "名称 like *三*".
  QStringList out;
  for (const db::Condition &c : filter.conditions())
    out << c.column + u' ' + QLatin1String(ops[int(c.op)]) + u' ' + c.literal;
  return out;
}

} // namespace

class TestFullKind : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The last column is the row expected in the table; empty means that the save must be refused
  // and nothing added.
  void saveConvertsEachKind_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored"); // the new row, or empty when none
    // A date of one blank counts as empty. Empty numbers are stored as 0, while the empty date
    // becomes NULL.
    QTest::newRow("empty date and numbers")
        << u" "_s << u""_s << u""_s << u"测试信息录入成功！"_s << u"甲||0|0|True|"_s;
    QTest::newRow("a date and a decimal")
        << u"2026-03-01"_s << u"12.5"_s << u"7"_s << u"测试信息录入成功！"_s
        << u"甲|2026-03-01|12.5|7|True|"_s;
    // The form is right but February has no 30th day, so checking the pattern of digits would not
    // be enough.
    QTest::newRow("impossible date") << u"2026-02-30"_s << u"1"_s << u"1"_s
                                     << u"日期：“2026-02-30”不是有效的日期！"_s << QString();
    // Two decimal points. The message quotes the label of the field and the text as typed.
    QTest::newRow("not a number") << u""_s << u"1.2.3"_s << u"1"_s
                                  << u"金额：“1.2.3”不是有效的数字！"_s << QString();
  }
  void saveConvertsEachKind() {
    QFETCH(QString, date);
    QFETCH(QString, amount);
    QFETCH(QString, count);
    QFETCH(QString, stored);
    RecordEnv env;
    QVERIFY(env.begin());
    // A row that is there beforehand shows whether a refused save leaves the table and the list
    // alone.
    env.exec(u"insert into [测试记录] ([名称],[金额],[次数]) values('已有',1,1)"_s);
    env.showList();
    env.fixture.dialogs.onModal = [&](QDialog *) {
      // The blanks around the name must not be stored; the expected rows begin with a bare 甲.
      env.in<QLineEdit>(env.entry, "Edit1")->setText(u"  甲 "_s);
      env.in<QLineEdit>(env.entry, "DateEdit1")->setText(date);
      env.in<QLineEdit>(env.entry, "Edit2")->setText(amount);
      env.in<QLineEdit>(env.entry, "Edit3")->setText(count);
      env.in<QCheckBox>(env.entry, "CheckBox1")->setChecked(true);
      env.entry->BitBtn1Click();
      return 0;
    };
    // The hook above runs inside this call: it fills in the entry window and presses its confirm
    // button.
    env.browser->SpeedButton1Click();
    QTEST(env.fixture.dialogs.lastText(), "message");
    QStringList rows = ListEnv::tableRows(u"测试记录"_s);
    // Takes the old row off the front and checks it, so what remains is the new row or nothing.
    QCOMPARE(rows.takeFirst(), u"已有||1|1||"_s);
    QCOMPARE(rows, stored.isEmpty() ? QStringList{} : QStringList{stored});
    QCOMPARE(env.shownRows().size(), stored.isEmpty() ? 1 : 2); // the list still shows
    if (!stored.isEmpty()) {
      db::Query q(app::dm().mainADOC, u"q"_s);
      // tableRows shows NULL and an empty text alike, so the database itself is asked which dates
      // are NULL.
      q.setSQL(u"select count(*) from [测试记录] where [日期] is null"_s);
      q.open();
      // The old row has no date and counts as one. A new row saved with an empty date makes two.
      QCOMPARE(q.field(0).toInt(), date.trimmed().isEmpty() ? 2 : 1); // empty is NULL
    }
  }

  // No hook is set, so each window is shown and left again at once. The fields keep what was put
  // into them and can be read afterwards.
  void addDefaultsAndModifyConversions() {
    RecordEnv env;
    QVERIFY(env.begin());
    env.exec(u"insert into [测试记录] ([名称],[日期],[金额],[次数],[在校]) values"
             u"('甲','2026-03-01',12.5,0,'1'),('乙',NULL,0,3,'0')"_s);
    env.showList();
    env.browser->SpeedButton1Click();
    QCOMPARE(env.in<QLineEdit>(env.entry, "DateEdit1")->text(), u"2026-01-15"_s);
    // Reads the entry fields in window order and ends with the check box as yes or no.
    auto copied = [&] {
      QStringList out;
      for (const char *n : {"Edit1", "DateEdit1", "Edit2", "Edit3"})
        out << env.in<QLineEdit>(env.entry, n)->text();
      out << (env.in<QCheckBox>(env.entry, "CheckBox1")->isChecked() ? u"yes"_s : u"no"_s);
      return out;
    };
    env.browser->SpeedButton2Click();
    // The amount 12.5 is shown with two decimals, and the count 0 as an empty field.
    QCOMPARE(copied(), (QStringList{u"甲"_s, u"2026-03-01"_s, u"12.50"_s, u""_s, u"yes"_s}));
    // Record numbers start at 0 here, so 1 is the second row.
    app::dm().ADODS_zcfy->setRecNo(1);
    env.browser->SpeedButton2Click();
    // The NULL date and the amount 0 both come out empty, and a stored '0' leaves the box clear.
    QCOMPARE(copied(), (QStringList{u"乙"_s, u""_s, u""_s, u"3"_s, u"no"_s}));
  }

  void fullQuery_data() {
    QTest::addColumn<QStringList>("typed"); // control=text
    QTest::addColumn<QString>("pair");      // "fuzzy", "strict", "none"
    QTest::addColumn<QStringList>("names");
    // The conditions handed to the dataset: column, operator, value.
    QTest::addColumn<QStringList>("conditions");
    // The names in the order of the insert; the expected lists below keep that order.
    const QStringList all = {u"张三"_s, u"张三丰"_s, u"李四"_s, u"O'Neil"_s, u"三"_s};
    QTest::newRow("no criterion") << QStringList{} << u"fuzzy"_s << all << QStringList{};
    // The text may stand at the start, in the middle or at the end, and a single character is
    // enough to search for.
    QTest::newRow("fuzzy lone character")
        << QStringList{u"Edit1=三"_s} << u"fuzzy"_s << QStringList{u"张三"_s, u"张三丰"_s, u"三"_s}
        << (QStringList{u"名称 like *三*"_s});
    QTest::newRow("strict lone character") << QStringList{u"Edit1=三"_s} << u"strict"_s
                                           << QStringList{u"三"_s} << (QStringList{u"名称 = 三"_s});
    // With both boxes clear the criterion still works and compares for equality, just as strict
    // does.
    QTest::newRow("neither: equality") << QStringList{u"Edit1=张三"_s} << u"none"_s
                                       << QStringList{u"张三"_s} << (QStringList{u"名称 = 张三"_s});
    // The condition holds the apostrophe once, as typed; it is not doubled as in SQL text.
    QTest::newRow("quote in the name")
        << QStringList{u"Edit1='N"_s} << u"fuzzy"_s << QStringList{u"O'Neil"_s}
        << (QStringList{u"名称 like *'N*"_s});
    // The dates are compared in full: 2026-02-01 is included although its month is earlier than
    // June. The row without a date is not found.
    QTest::newRow("from-date only, later years too")
        << QStringList{u"DateEdit1=2025-06-01"_s} << u"fuzzy"_s
        << QStringList{u"张三丰"_s, u"李四"_s} << (QStringList{u"日期 >= 2025-06-01"_s});
    // A missing date does not count as early, so 三 is left out here too.
    QTest::newRow("to-date only") << QStringList{u"DateEdit2=2025-06-01"_s} << u"fuzzy"_s
                                  << QStringList{u"张三"_s, u"O'Neil"_s}
                                  << (QStringList{u"日期 <= 2025-06-01"_s});
    QTest::newRow("both halves") << QStringList{u"DateEdit1=2025-01-01"_s,
                                                u"DateEdit2=2025-12-31"_s}
                                 << u"fuzzy"_s << QStringList{u"张三"_s, u"张三丰"_s}
                                 << (QStringList{u"日期 >= 2025-01-01"_s, u"日期 <= 2025-12-31"_s});
    // 20 and 30 are greater than 10; 张三丰, with exactly 10, is not listed.
    QTest::newRow("greater") << QStringList{u"Edit2=10"_s, u"RadioButton1=on"_s} << u"fuzzy"_s
                             << QStringList{u"李四"_s, u"O'Neil"_s}
                             << (QStringList{u"金额 > 10"_s});
    // No radio button is touched, so this also shows that equality is the choice after a reset.
    QTest::newRow("equal") << QStringList{u"Edit2=10"_s} << u"fuzzy"_s << QStringList{u"张三丰"_s}
                           << (QStringList{u"金额 = 10"_s});
    // 5 and 0 are less than 10. The 0 is a stored amount like any other and not a missing one.
    QTest::newRow("less") << QStringList{u"Edit2=10"_s, u"RadioButton3=on"_s} << u"fuzzy"_s
                          << QStringList{u"张三"_s, u"三"_s} << (QStringList{u"金额 < 10"_s});
    // The row with 甲乙 contains 甲 and would be found by a fuzzy search; the exact criterion leaves
    // it out.
    QTest::newRow("combo criterion is exact despite fuzzy")
        << QStringList{u"ComboBox1=甲"_s} << u"fuzzy"_s << QStringList{u"张三"_s}
        << (QStringList{u"类别 = 甲"_s});
    // The box is ticked by hand with no text, which gives a condition with an empty value. No name
    // is empty, so nothing is listed.
    QTest::newRow("ticked empty criterion") << QStringList{u"CheckBox1=on"_s} << u"strict"_s
                                            << QStringList{} << (QStringList{u"名称 = "_s});
    // 张 alone finds 张三 and 张三丰; the date then drops 张三, whose day is 2025-03-01.
    QTest::newRow("two criteria") << QStringList{u"Edit1=张"_s, u"DateEdit1=2025-06-01"_s}
                                  << u"fuzzy"_s << QStringList{u"张三丰"_s}
                                  << (QStringList{u"名称 like *张*"_s, u"日期 >= 2025-06-01"_s});
  }
  // Runs a query through the windows and checks it in three ways: the rows listed, the conditions
  // handed to the dataset, and the filter text read back.
  void fullQuery() {
    QFETCH(QStringList, typed);
    QFETCH(QString, pair);
    RecordEnv env;
    QVERIFY(env.begin());
    env.exec(u"insert into [测试记录] ([名称],[日期],[金额],[类别]) values"
             u"('张三','2025-03-01',5,'甲'),('张三丰','2025-09-01',10,'甲乙'),"
             u"('李四','2026-02-01',20,''),('O''Neil','2024-12-31',30,''),('三',NULL,0,'')"_s);
    env.showList();
    browse::QueryWindow *q = env.query;
    // The window is shown for real, because the simulated mouse clicks need a visible widget.
    q->show();
    env.fixture.dialogs.onModal = [&](QDialog *) {
      for (const QString &t : typed)
        ListEnv::type(q, t);
      // The pair is set as an operator clicks it.
      if (pair == u"strict"_s)
        QTest::mouseClick(q->check(u"CheckBox10"_s), Qt::LeftButton);
      // Fuzzy is ticked after a reset, so one click on it clears both boxes; for "fuzzy" nothing
      // has to be clicked.
      if (pair == u"none"_s)
        QTest::mouseClick(q->check(u"CheckBox9"_s), Qt::LeftButton);
      q->BitBtn1Click();
      return 0;
    };
    env.browser->SpeedButton4Click();
    QStringList names;
    for (const QString &row : env.shownRows())
      names << row.section(u'|', 0, 0);
    QTEST(names, "names");
    // The conditions reach the dataset as the window formed them, and its
    // filter text, kept for showing, reads back as the same conditions.
    QTEST(described(app::dm().ADODS_zcfy->filterConditions()), "conditions");
    QTEST(described(db::Filter::parse(app::dm().ADODS_zcfy->filter())), "conditions");
    QVERIFY(app::dm().ADODS_zcfy->isOpen());
    QVERIFY(env.browser->DBGrid1->isColumnHidden(0)); // set up again after reopening
    // Column 1 is the first shown column, and its width comes from recordList().
    QCOMPARE(env.browser->DBGrid1->columnWidth(1), 90);
  }

  // At most one of the pair is ticked: ticking one clears the other, and both can be off. The date
  // pair and the radio buttons are checked in the same window.
  void fuzzyAndStrictExcludeEachOther() {
    RecordEnv env;
    QVERIFY(env.begin());
    browse::QueryWindow *q = env.query;
    q->reset();
    q->show();
    QCheckBox *fuzzy = q->check(u"CheckBox9"_s), *strict = q->check(u"CheckBox10"_s);
    QVERIFY(fuzzy->isChecked() && !strict->isChecked());
    QTest::mouseClick(strict, Qt::LeftButton);
    QVERIFY(!fuzzy->isChecked() && strict->isChecked());
    QTest::mouseClick(fuzzy, Qt::LeftButton);
    QVERIFY(fuzzy->isChecked() && !strict->isChecked());
    QTest::mouseClick(fuzzy, Qt::LeftButton); // clicking it again clears both
    QVERIFY(!fuzzy->isChecked() && !strict->isChecked());
    // A date pair ticks by either half, and clears when both are empty.
    QCheckBox *dates = q->check(u"CheckBox2"_s);
    // Only the second half of the pair is filled in, so the box must react to it without a
    // from-date.
    auto *to = env.in<widgets::DateEdit>(q, "DateEdit2");
    to->setText(u"2026-01-01"_s);
    QVERIFY(dates->isChecked());
    to->clear();
    QVERIFY(!dates->isChecked());
    // Reset selects "等于" again.
    env.in<QRadioButton>(q, "RadioButton1")->setChecked(true);
    // "Greater" was chosen before the reset, so finding "equal" selected afterwards is the work of
    // reset().
    q->reset();
    QVERIFY(env.in<QRadioButton>(q, "RadioButton2")->isChecked());
  }

  // A full query of a long list reads its rows again with a progress dialog
  // (its share against the rows the list held before); while the rows
  // arrive the windows paint, and a statement something starts meanwhile is
  // refused instead of stepping into the read.
  void longFullQueryShowsItsProgress() {
    RecordEnv env;
    QVERIFY(env.begin());
    constexpr int kRows = 6000;
    // Twelve statements of 500 rows each make up the 6000.
    for (int from = 0; from < kRows; from += 500) {
      QStringList values;
      // Odd numbers get 甲 and even ones 乙. The number is part of the name too, so a single row can
      // be picked by name further down.
      for (int n = from; n < from + 500; ++n)
        values << u"('名%1',%1,'%2')"_s.arg(n).arg(n % 2 ? u"甲"_s : u"乙"_s);
      env.exec(u"insert into [测试记录] ([名称],[次数],[类别]) values "_s + values.join(u','));
    }
    env.showList();
    // What was seen at one call of the watcher. The values are copied, since they are examined
    // after the query has ended.
    struct Seen {
      QString title, stage;
      int percent = 0;
      bool shown = false, reading = false;
    };
    QList<Seen> seen;
    QStringList refused;
    auto watch = std::make_unique<testsupport::WatchProgress>([&](dialogs::Progress &p) {
      // Noted together with the percentage, to tell the calls made during the read from those
      // before or after it.
      const bool reading = app::dm().mainADOC->isReading();
      seen.push_back({p.title(), p.stage(), p.percent(), p.dialog() && p.dialog()->isVisible(),
                      reading});
      // The attempt is made once, at the first call during a read; after that the list is no
      // longer empty.
      if (reading && refused.isEmpty()) {
        try {
          // This would empty the table if it were let through, so the row count below would show
          // it. The refusal arrives as a db::Error.
          app::dm().change(u"delete from [测试记录]"_s);
          refused << u"not refused"_s;
        } catch (const db::Error &e) {
          refused << e.message();
        }
      }
    });
    browse::QueryWindow *q = env.query;
    q->show();
    env.fixture.dialogs.onModal = [&](QDialog *) {
      q->BitBtn1Click();
      return 0;
    };
    env.browser->SpeedButton4Click();
    // The watcher is removed before the checks read the table themselves, so those reads add
    // nothing to what was seen.
    watch.reset();
    QCOMPARE(env.shownRows().size(), kRows);
    // One entry, holding the refusal. An empty list would mean that no call came during the read.
    QCOMPARE(refused, QStringList{u"数据库正在读取记录，请在读取完成后再试。"_s});
    QCOMPARE(ListEnv::tableRows(u"测试记录"_s).size(), kRows); // nothing deleted
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.first().title, u"测试查询"_s);
    QCOMPARE(seen.first().stage, u"正在读取记录……"_s);
    QVERIFY(seen.first().shown);
    int last = 0, during = 0;
    // Goes through the calls in order: the percentage may stand still but not fall, and it stays
    // below 100.
    for (const Seen &s : std::as_const(seen)) {
      QVERIFY(s.percent >= last && s.percent < 100);
      last = s.percent;
      during += s.reading && s.shown ? 1 : 0;
    }
    // One sighting could be chance; three show that the dialog was up while rows were still
    // arriving.
    QVERIFY(during >= 3);
    // The share is measured against the 6000 rows held before. The same rows come again, so the
    // last figure has to be near the end.
    QVERIFY(last >= 80);
    // Once the rows are read, the connection takes statements again.
    env.exec(u"update [测试记录] set [次数]=-1 where [名称]='名7'"_s);
    QCOMPARE(ListEnv::tableRows(u"测试记录"_s).filter(u"|-1|"_s).size(), 1);
  }

  // A query with an invalid date stops before it touches the dataset: the old filter, the open
  // list and its rows stay as they were.
  void badDateChangesNothing() {
    RecordEnv env;
    QVERIFY(env.begin());
    env.exec(u"insert into [测试记录] ([名称],[日期]) values('甲','2025-03-01'),('乙',NULL)"_s);
    env.showList();
    db::Query *ds = app::dm().ADODS_zcfy;
    ds->setFilter(u"[名称]='甲'"_s);
    ds->setFiltered(true);
    browse::QueryWindow *q = env.query;
    // The form is right, but there is no month 13.
    env.in<QLineEdit>(q, "DateEdit1")->setText(u"2025-13-01"_s);
    q->BitBtn1Click();
    QCOMPARE(env.fixture.dialogs.texts(), QStringList{u"日期：“2025-13-01”不是有效的日期！"_s});
    QVERIFY(ds->isOpen());
    QCOMPARE(ds->filter(), u"[名称]='甲'"_s);
    // Still the one row that the earlier filter lets through, out of two in the table.
    QCOMPARE(env.shownRows().size(), 1);
  }
};
// The moc file follows, since the class with Q_OBJECT is defined in this source file.
SCHOOLMS_TEST(TestFullKind)
#include "fullkind.moc"
