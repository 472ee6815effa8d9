// The event reports: the ruled list of the browse list's rows under the last
// query, the member's columns and paper, the page number where a member has
// one, the totals of registration and expenses, and the same rows read back
// from the PDF.
#include "app/context.h"
#include "app/schoolmsDM.h"
#include "browse/entrywindow.h"
#include "browse/querywindow.h"
#include "browse/reportform.h"
#include "events/xsbdreport.h"
#include "events/xskqreport.h"
#include "events/ygbdreport.h"
#include "events/zcfy.h"
#include "platform/db/query.h"
#include "platform/report/output.h"
#include "reportsupport.h"
#include "support/appfixture.h"
#include "support/listenv.h"
#include "support/pdftext.h"

#include <QDate>
#include <QFontMetricsF>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <algorithm>

using testsupport::ListEnv;

namespace {

// The texts that follow a caption on a page ("合计：" 0.3 ...).
QStringList after(const report::PageStore &s, int page, const QString &caption, int n) {
  // Matches the caption as a whole text item, not as a substring, and counts on the page store
  // listing texts in the order they were printed.
  const QStringList texts = s.texts(page);
  const qsizetype at = texts.indexOf(caption);
  // A missing caption gives an empty list, and mid() returns fewer than n items near the end of
  // the page. Callers therefore compare the whole list or check its size before indexing.
  return at < 0 ? QStringList{} : texts.mid(at + 1, n);
}

} // namespace

using namespace Qt::Literals::StringLiterals;

// Each test builds its own AppFixture or ListEnv as a local and fills the tables itself. The first
// two tests open and filter datasets of the data module directly. The others go through the browse
// window, as a user would, and print the form that the list hands out. Layout is checked on the
// PageStore from prepare(), and some tests then write that same store to a PDF and read its text
// back.
class TestEventReports : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Student attendance after a query on the class: only its rows, portrait,
  // the page number centred under them, several pages for many rows.
  void attendanceAfterAQuery() {
    testsupport::AppFixture f;
    QVERIFY(f.start());
    QString values;
    // Every third row, i = 0, 3, ... 117, goes to 高一(1)班, which makes 40 rows. The other 80 belong
    // to 高一(2)班 and must not print. The first argument is the comma between tuples, left empty for
    // row 0.
    for (int i = 0; i < 120; ++i)
      values += u"%1('S%2','学生%2','%3','2024-03-01','病假',%4,'')"_s.arg(
          i ? u","_s : QString(), QString::number(i), i % 3 ? u"高一(2)班"_s : u"高一(1)班"_s,
          QString::number(i % 5));
    app::dm().change(u"insert into [学生考勤] ([学籍号],[姓名],[所在班级],[日期],[考勤类型],"
                     u"[天(节)数],[备注]) values "_s +
                     values);
    auto *form = app::window<TxskqreportForm>();
    QCOMPARE(form->windowTitle(), u"学生考勤登记表"_s);
    db::Query *ds = app::dm().ADODS_xskq;
    ds->open();
    // The filter stands in for the class query. It is set on the open dataset and takes effect
    // with setFiltered(true), before prepare() walks the rows.
    ds->setFilter(u"[所在班级]='高一(1)班'"_s);
    ds->setFiltered(true);
    const report::PageStore s = form->prepare(ds);
    QCOMPARE(s.paperSize, QSizeF(210, 297));
    QVERIFY(s.pageCount() >= 2);
    QStringList texts = s.texts();
    // Counts whole text items over all pages, one class cell per printed row, so 40 means that no
    // row was lost or doubled at a page break.
    QCOMPARE(texts.count(u"高一(1)班"_s), 40);
    // 学生1 is row 1, which is in the other class. The match is on the whole item, so the printed
    // 学生12 or 学生15 does not count as 学生1.
    QVERIFY(!texts.contains(u"高一(2)班"_s) && !texts.contains(u"学生1"_s));
    // The captions are compared exactly, including the trailing space in 考勤类型 and the four spaces
    // inside 备    注.
    for (const QString &h : {u"学籍号"_s, u"姓名"_s, u"所在班级"_s, u"日期"_s, u"考勤类型 "_s,
                             u"天(节)数"_s, u"备    注"_s})
      QVERIFY2(s.texts(0).contains(h), qPrintable(h));
    QCOMPARE(s.texts(0).first(), u"学生考勤登记表"_s);
    QCOMPARE(s.texts(0).last(), u"第 1 页"_s);
    const auto footer = s.find(0, u"第 1 页"_s);
    QCOMPARE(footer.size(), 1);
    // 105 mm is the middle of the 210 mm page, and the footer may be off by less than 1 mm.
    QVERIFY(qAbs(footer[0].rect.center().x() - 105) < 1);

    // QSKIP leaves the function at once, so the PDF part comes last and the layout checks above
    // run even without pdftotext.
    if (!reporttest::havePdfToText())
      QSKIP("pdftotext (poppler-utils) is not installed");
    const QString path = f.folder() + u"学生考勤.pdf"_s;
    QString why;
    QVERIFY2(report::writePdf(s, path, &why), qPrintable(why));
    const QStringList pages = reporttest::pdfPages(path);
    QCOMPARE(pages.size(), s.pageCount());
    const QString all = pages.join(u'\n');
    // Here the count is of substrings in the joined text of the PDF pages. It equals the row count
    // because the class name occurs in the class column only, not in the title or a heading.
    QCOMPARE(all.count(u"高一(1)班"_s), 40);
    QVERIFY(!all.contains(u"高一(2)班"_s));
    QVERIFY(pages[0].contains(u"学生0"_s) && pages[0].contains(u"第 1 页"_s));
  }

  // The change reports: landscape, no page number; the student one prints
  // its first nine columns only.
  void changesLandscapeWithoutFooter() {
    testsupport::AppFixture f;
    QVERIFY(f.start());
    app::dm().change(u"insert into [员工变动] ([员工编号],[姓名],[变动类型],[辞职原因]) "
                     u"values('T1','张三','辞职','另谋')"_s);
    // Each reason has its own text, so finding or missing it on the page shows whether that column
    // was printed. 病 lies within the printed columns, 休养 and 一中 beyond them.
    app::dm().change(u"insert into [学生变动] ([学籍号],[姓名],[逃学原因],[休学原因],[转至学校]) "
                     u"values('S1','李四','病','休养','一中')"_s);
    app::dm().ADODS_ygbd->open();
    app::dm().ADODS_xsbd->open();
    const report::PageStore staff = app::window<TygbdreportForm>()->prepare(app::dm().ADODS_ygbd);
    // Landscape shows as a swapped paper size, 297 wide by 210 high, in the store itself.
    QCOMPARE(staff.paperSize, QSizeF(297, 210));
    QCOMPARE(staff.pageCount(), 1);
    const QStringList st = staff.texts(0);
    QVERIFY(st.contains(u"另谋"_s) && st.contains(u"备    注"_s));
    QVERIFY(!st.contains(u"第 1 页"_s));
    const report::PageStore pupils = app::window<TxsbdreportForm>()->prepare(app::dm().ADODS_xsbd);
    const QStringList pt = pupils.texts(0);
    QCOMPARE(pupils.paperSize, QSizeF(297, 210));
    QVERIFY(pt.contains(u"病"_s) && pt.contains(u"逃学原因"_s));
    // Both values are stored in the row, so their absence comes from the report's columns and not
    // from empty data.
    QVERIFY(!pt.contains(u"休养"_s) && !pt.contains(u"一中"_s));
  }

  // Each report of the other event records after a query: its title and
  // paper, its headings, only the query's rows, the page number where the
  // member prints one, no remarks on the medical checks.
  void othersAfterAQuery_data() {
    // Every case inserts at least one row that the query must keep and one that it must drop.
    // "typed" holds "Control=value" entries for the query window, "present" and "absent" are whole
    // texts of the page.
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("title");
    QTest::addColumn<double>("left"); // the first heading's left edge, mm
    QTest::addColumn<bool>("pageNumber");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("training")
        << u"员工培训"_s
        << u"insert into [员工培训] ([员工编号],[姓名],[培训项目],[考核成绩]) values"
           u"('T1','张三','安全',-5.5),('T2','李四','急救',90)"_s
        << QStringList{u"Edit3=安全"_s} << u"员工培训信息表"_s << 6.0 << true
        << QStringList{u"员工编号"_s, u"培训起始日期"_s, u"业务考核日期"_s, u"考核成绩"_s}
        << QStringList{u"张三"_s, u"-5.5"_s} << QStringList{u"李四"_s};
    // The kept row has the remark 复查, so "absent" covers both the 备注 heading and a value that
    // would print if the column were there.
    QTest::newRow("medical checks")
        << u"学生体检"_s
        << u"insert into [学生体检] ([学籍号],[姓名],[所在班级],[血型],[身高],[备注]) values"
           u"('S1','甲','高一(1)班','AB',170.5,'复查'),('S2','乙','高一(2)班','O',160,'')"_s
        << QStringList{u"ComboBox2=AB"_s} << u"学生体检信息表"_s << 6.0 << true
        << QStringList{u"学籍号"_s, u"血型"_s, u"左眼视力"_s, u"疾病"_s}
        << QStringList{u"甲"_s, u"170.5"_s} << QStringList{u"乙"_s, u"复查"_s, u"备注"_s};
    QTest::newRow("teaching assignments")
        << u"任课管理"_s
        << u"insert into [任课] ([员工编号],[姓名],[班级名称],[课程名称],[备注]) values"
           u"('T1','张三','高一(1)班','语文','主讲'),('T2','李四','高一(2)班','数学','')"_s
        << QStringList{u"ComboBox2=语文"_s} << u"任 课 管 理 报 表"_s << 10.0 << false
        << QStringList{u"员工编号"_s, u"班级编号"_s, u"课程名称"_s, u"备注"_s}
        << QStringList{u"张三"_s, u"主讲"_s} << QStringList{u"李四"_s};
    QTest::newRow("staff rewards")
        << u"员工奖惩管理"_s
        << u"insert into [员工奖惩] ([员工编号],[姓名],[奖惩类型],[原因或内容]) values"
           u"('T1','张三','奖励','优秀'),('T2','李四','记过','迟到')"_s
        << QStringList{u"ComboBox1=奖励"_s} << u"员工奖惩信息表"_s << 10.0 << false
        << QStringList{u"员工编号"_s, u"奖惩类型"_s, u"原因或内容"_s}
        << QStringList{u"张三"_s, u"优秀"_s} << QStringList{u"李四"_s};
    QTest::newRow("student rewards")
        << u"学生奖惩管理"_s
        << u"insert into [学生奖惩] ([学籍号],[姓名],[所在班级],[奖惩类型]) values"
           u"('S1','甲','高一(1)班','开除'),('S2','乙','高一(2)班','奖励')"_s
        << QStringList{u"ComboBox1=高一(1)班"_s} << u"学生奖惩信息表"_s << 10.0 << false
        << QStringList{u"学籍号"_s, u"所在班级"_s, u"奖惩类型"_s} << QStringList{u"甲"_s, u"开除"_s}
        << QStringList{u"乙"_s};
    // The class is matched by part of its name: 一(1) is contained in 高一(1)班 and 初一(1)班 but not in
    // 高一(2)班. So 甲 and 丙 print while 乙 and the fee of 800 do not.
    QTest::newRow("registrations")
        << u"学生报名"_s
        << u"insert into [学生报名] ([姓名],[身份证号码],[班级],[学费],[考核费]) values"
           u"('甲','1','高一(1)班',1200.1,50),('乙','2','高一(2)班',800,0),"
           u"('丙','3','初一(1)班',0.2,-10.05)"_s
        << QStringList{u"ComboBox1=一(1)"_s} << u"学生报名统计表"_s << 36.0 << true
        << QStringList{u"姓名"_s, u"身份证号码"_s, u"学费"_s, u"考核费"_s}
        << QStringList{u"甲"_s, u"丙"_s} << QStringList{u"乙"_s, u"800"_s};
    // The start date keeps the two expenses of 2024 and drops the one of 2023-12-31, the day
    // before it, together with its amount of 500.
    QTest::newRow("expenses")
        << u"支出费用"_s
        << u"insert into [支出费用] ([支出时间],[课时费],[餐费]) values"
           u"('2024-03-05',100.1,0),('2024-05-01',0.2,3),('2023-12-31',500,7)"_s
        << QStringList{u"DateEdit1=2024-01-01"_s} << u"支出费用汇总表"_s << 7.0 << true
        << QStringList{u"支出时间"_s, u"课时费"_s, u"广告宣传费"_s, u"其它费用"_s}
        << QStringList{u"2024-05-01"_s, u"2024-03-05"_s} << QStringList{u"2023-12-31"_s, u"500"_s};
  }
  void othersAfterAQuery() {
    QFETCH(QString, function);
    QFETCH(QString, rows);
    QFETCH(QStringList, typed);
    QFETCH(QString, title);
    QFETCH(double, left);
    QFETCH(bool, pageNumber);
    QFETCH(QStringList, headings);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    ListEnv env;
    QVERIFY(env.start());
    env.exec(rows);
    // The rows must be in the table before the query runs, and the query must run before
    // prepare(). Called without a dataset, prepare() prints what the list behind the form
    // currently shows.
    env.query(function, typed);
    TreportForm *form = ListEnv::list(function)->reportForm();
    QVERIFY(form);
    const report::PageStore s = form->prepare();
    QCOMPARE(s.paperSize, QSizeF(210, 297));
    QCOMPARE(s.pageCount(), 1);
    const QStringList texts = s.texts(0);
    QCOMPARE(texts.first(), title);
    for (const QString &h : headings)
      QVERIFY2(texts.contains(h), qPrintable(h));
    const auto first = s.find(0, headings.first());
    QVERIFY(!first.isEmpty());
    // The stored rectangle is that of the text, which starts kCellPadding inside its cell. Taking
    // off the padding gives the cell's edge, so a case with left 6.0 expects the text at 6 mm plus
    // the padding.
    QVERIFY2(qAbs(first[0].rect.left() - left - report::kCellPadding) < 0.5,
             qPrintable(QString::number(first[0].rect.left())));
    for (const QString &t : present)
      QVERIFY2(texts.contains(t), qPrintable(t));
    for (const QString &t : absent)
      QVERIFY2(!texts.contains(t), qPrintable(t));
    // Comparing the two flags checks both ways: the number must be there where expected and must
    // be missing elsewhere.
    QCOMPARE(texts.contains(u"第 1 页"_s), pageNumber);
  }

  // The registration totals, after the class query: a line of captions and
  // sums of the printed rows, without boxes.
  void registrationTotals() {
    ListEnv env;
    QVERIFY(env.start());
    env.exec(
        u"insert into [学生报名] ([姓名],[班级],[学费],[考核费]) values"
        u"('甲','高一(1)班',1200.1,50),('乙','高一(2)班',800,0),('丙','初一(1)班',0.2,-10.05)"_s);
    env.query(u"学生报名"_s, {u"ComboBox1=一(1)"_s});
    const report::PageStore s = ListEnv::list(u"学生报名"_s)->reportForm()->prepare();
    // The query keeps 甲 and 丙: 1200.1 + 0.2 = 1200.3 and 50 - 10.05 = 39.95. If the row of 乙 were
    // counted too, the first sum would be 2000.3. The three items are the first sum, the second
    // caption and its sum.
    QCOMPARE(after(s, 0, u"学费合计："_s, 3),
             (QStringList{u"1200.3"_s, u"考核费合计："_s, u"39.95"_s}));
    // Unboxed: no rectangle around the total.
    const auto total = s.find(0, u"1200.3"_s);
    QCOMPARE(total.size(), 1);
    // A box counts as drawn around the total when a rectangle contains the centre of its text,
    // whatever the box's size or padding.
    for (const report::Item &i : s.pages[0].items)
      QVERIFY(!(i.kind == report::Item::Kind::Rect && i.rect.contains(total[0].rect.center())));
  }

  // Expense totals of amounts typed in the entry window, one expense per
  // opening: no binary drift, an empty or lone "-" amount counts 0,
  // negative amounts and many decimals add exactly; boxed under the column,
  // "合计：" in the date column. Read back from the PDF as well.
  void expenseTotals_data() {
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("total");
    // Added as doubles these give 0.30000000000000004.
    QTest::newRow("0.1 + 0.2") << QStringList{u"0.1"_s, u"0.2"_s} << u"0.3"_s;
    QTest::newRow("ten times 0.1") << QStringList(10, u"0.1"_s) << u"1"_s;
    QTest::newRow("negative") << QStringList{u"10.5"_s, u"-20.25"_s} << u"-9.75"_s;
    QTest::newRow("empty and lone minus") << QStringList{u""_s, u"-"_s, u"7"_s} << u"7"_s;
    // The first two add up to 0.12345679 exactly, and 1.005 brings that to 1.12845679. Zeros at
    // the end are not printed.
    QTest::newRow("many decimals")
        << QStringList{u"0.1234567891"_s, u"0.0000000009"_s, u"1.005"_s} << u"1.12845679"_s;
    // The sum passes through 12345679.00 before the last cent is taken off, so a carry over the
    // whole number is covered.
    QTest::newRow("large and cents")
        << QStringList{u"12345678.91"_s, u"0.09"_s, u"-0.01"_s} << u"12345678.99"_s;
    // No entry window is opened and the table stays empty, yet the totals line must still print,
    // with 0 in its columns.
    QTest::newRow("nothing") << QStringList{} << u"0"_s;
  }
  void expenseTotals() {
    QFETCH(QStringList, amounts);
    QFETCH(QString, total);
    ListEnv env;
    QVERIFY(env.start());
    auto *e = app::window<TzcfyForm>();
    env.open(u"支出费用"_s);
    for (const QString &a : amounts) {
      // The click below opens the entry window modally, and this handler runs in place of the
      // user, so it has to be set before the click. It refers to the loop's current amount and is
      // set again for every round.
      env.fixture.dialogs.onModal = [&](QDialog *) {
        ListEnv::type(e, u"Edit1="_s + a);
        // A fixed 1 in a second column makes that column's total equal the number of rows, even
        // when the amount under test is empty or a lone minus.
        ListEnv::type(e, u"Edit6=1"_s);
        e->BitBtn1Click();
        return 0;
      };
      env.browser->SpeedButton1Click();
    }
    // No message may have appeared: the empty and the lone "-" amounts are accepted without a
    // complaint, and each opening saves one row.
    QVERIFY(env.fixture.dialogs.texts().isEmpty());
    QCOMPARE(ListEnv::tableRows(u"支出费用"_s).size(), amounts.size());
    const report::PageStore s = ListEnv::list(u"支出费用"_s)->reportForm()->prepare();
    // The totals follow the last row, so they are looked up on the last page. Ten sums follow the
    // caption, one per amount column, starting with 课时费. Checking the size first keeps the
    // indexing below within the list.
    const QStringList sums = after(s, s.pageCount() - 1, u"合计："_s, 10);
    QCOMPARE(sums.size(), 10);
    QCOMPARE(sums[0], total);
    QCOMPARE(sums[5], QString::number(amounts.size())); // 餐费, 1 each
    QCOMPARE(sums[9], u"0"_s);
    // The total sits in a box under its column, like the cells above it.
    const auto heading = s.find(0, u"课时费"_s);
    const auto cell = s.find(s.pageCount() - 1, total);
    QVERIFY(!heading.isEmpty());
    // The same text can stand more than once on the page. In the "nothing" case every column's
    // total is 0, and only one of them lies under 课时费, so a single match at the heading's left
    // edge is enough.
    QVERIFY(std::any_of(cell.begin(), cell.end(), [&](const report::Item &i) {
      return qAbs(heading[0].rect.left() - i.rect.left()) < 0.01;
    }));

    if (!testsupport::havePdfToText())
      QSKIP("pdftotext (poppler-utils) is not installed");
    const QString path = env.fixture.folder() + u"支出费用.pdf"_s;
    QString why;
    QVERIFY2(report::writePdf(s, path, &why), qPrintable(why));
    const QString text = testsupport::pdfPages(path).join(u'\n');
    QVERIFY(text.contains(u"合计："_s));
    QVERIFY2(text.contains(total), qPrintable(text));
    // A long run of zeros would be the rounding tail of a binary sum, as in 0.30000000000000004.
    QVERIFY(!text.contains(u"0000000"_s));
  }

  // Amounts typed into the entry windows print whole in their cells, drawn
  // smaller where they do not fit (the expense report's columns are 60
  // pixels wide), and the totals take the form of their rows.
  void amountsNeverCut_data() {
    QTest::addColumn<QString>("function");
    QTest::addColumn<QStringList>("entries"); // one saved entry each, "Control=value|..."
    QTest::addColumn<QStringList>("printed");
    // The third text is the total: 12345678.905 + 1234567.89 = 13580246.795, so the sum keeps the
    // three decimals of its most precise row.
    QTest::newRow("expenses of twelve characters")
        << u"支出费用"_s << QStringList{u"Edit1=12345678.905"_s, u"Edit1=1234567.89"_s}
        << QStringList{u"12345678.905"_s, u"1234567.89"_s, u"13580246.795"_s};
    // The second entry adds one cent, which moves the total to 123456789012.35. The cent must not
    // be lost beside twelve digits before the point.
    QTest::newRow("twelve digits and two decimals")
        << u"支出费用"_s << QStringList{u"Edit1=123456789012.34"_s, u"Edit10=0.01|Edit1=0.01"_s}
        << QStringList{u"123456789012.34"_s, u"123456789012.35"_s};
    // The amount has 22 digits, more than are printed in plain form, so row and total both appear
    // with an exponent.
    QTest::newRow("beyond 15 digits")
        << u"支出费用"_s
        << QStringList{u"Edit1=1000000000000000000000"_s, u"Edit1=1000000000000000000000"_s}
        << QStringList{u"1e+21"_s, u"2e+21"_s};
    // Both entries carry the same fees, so each total is twice its row: 2 x 1234567.89 =
    // 2469135.78 and 2 x 99999999.99 = 199999999.98.
    QTest::newRow("registration fees")
        << u"学生报名"_s
        << QStringList{u"Edit1=甲|Edit3=1234567.89|Edit4=99999999.99"_s,
                       u"Edit1=乙|Edit3=1234567.89|Edit4=99999999.99"_s}
        << QStringList{u"1234567.89"_s, u"99999999.99"_s, u"2469135.78"_s, u"199999999.98"_s};
  }
  void amountsNeverCut() {
    QFETCH(QString, function);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, printed);
    ListEnv env;
    QVERIFY(env.start());
    // The entry window is reached through the list, so the same steps serve both functions without
    // naming a form class.
    browse::ListTable *list = ListEnv::list(function);
    env.open(function);
    for (const QString &entry : entries) {
      env.fixture.dialogs.onModal = [&](QDialog *) {
        for (const QString &t : entry.split(u'|'))
          ListEnv::type(list->entry(), t);
        // Saves through the button, found by its object name, after every control of the entry has
        // been filled.
        list->entry()->findChild<QPushButton *>(u"BitBtn1"_s)->click();
        return 0;
      };
      env.browser->SpeedButton1Click();
    }
    // Makes sure that each entry was saved, so that a text missing below is a matter of printing
    // and not of a refused record.
    QCOMPARE(ListEnv::tableRows(list->table.name).size(), entries.size());
    const report::PageStore s = list->reportForm()->prepare();
    const QStringList texts = s.texts();
    for (const QString &t : printed)
      QVERIFY2(texts.contains(t), qPrintable(t + u" in "_s + texts.join(u' ')));
    // Checks every text of the report, headings and title included, not just the amounts. Wrapping
    // texts are left out because their length on one line may exceed the width of their cell.
    for (const report::Page &page : s.pages)
      for (const report::Item &i : page.items)
        if (i.kind == report::Item::Kind::Text && !i.wrap) {
          // The advance is in pixels at kMeasureDpi. Dividing by that resolution gives inches, and
          // 25.4 turns them into millimetres, the unit of the item's rectangle.
          const double mm = reporttest::measured(s.font(i)).horizontalAdvance(i.text) * 25.4 /
                            reporttest::kMeasureDpi;
          QVERIFY2(mm <= i.rect.width(),
                   qPrintable(u"%1: %2 mm in %3 mm"_s.arg(i.text).arg(mm).arg(i.rect.width())));
        }
  }

  // Over many rows a sum of doubles drifts into the digits it prints (100
  // times 0.1 is 9.99999999999998 to 15 digits); the totals do not.
  void expenseTotalsOfManyRows() {
    ListEnv env;
    QVERIFY(env.start());
    QStringList values;
    // The first 100 rows carry 0.1 and the rest 0, which adds up to 10, while 0.07 in all 1000
    // rows adds up to 70. Two columns are thus tested over sums of different length.
    for (int i = 0; i < 1000; ++i)
      values << u"('2024-03-05',%1,0.07)"_s.arg(i < 100 ? u"0.1"_s : u"0"_s);
    env.exec(u"insert into [支出费用] ([支出时间],[课时费],[机房使用费]) values "_s +
             values.join(u','));
    env.open(u"支出费用"_s);
    const report::PageStore s = ListEnv::list(u"支出费用"_s)->reportForm()->prepare();
    // The two sums stand next to each other after the caption, 课时费 first and 机房使用费 second.
    // Comparing the printed text catches a drift that a numeric comparison with a tolerance would
    // let pass.
    QCOMPARE(after(s, s.pageCount() - 1, u"合计："_s, 2), (QStringList{u"10"_s, u"70"_s}));
  }
};
SCHOOLMS_TEST(TestEventReports)
#include "eventreports.moc"
