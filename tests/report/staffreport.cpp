// The staff record sheet: one page per member of staff under the browse
// list's filter, in its order; the title, thirty-one caption-value lines
// from "员工编号" to "简历" (no "备注"), the page number; everything inside
// the A4 page; the same pages read back from the PDF.
#include "app/context.h"
#include "app/schoolmsDM.h"
#include "platform/db/query.h"
#include "platform/report/output.h"
#include "reportsupport.h"
#include "staff/ygdareport.h"
#include "support/appfixture.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestStaffReport : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void onePagePerRecord() {
    testsupport::AppFixture f;
    QVERIFY(f.start());
    app::dm().change(u"insert into [员工档案] ([员工编号],[姓名],[部门名称],[年龄],[出生日期],"
                     u"[简历],[备注]) values ('T1','张三','教务处',35,'1990-01-02',"
                     u"'1998 师范\n2001 本校','不印'),('T2','李四','总务处',0,NULL,'',''),"
                     u"('T3','王五','教务处',41,NULL,'','')"_s);
    auto *form = app::window<TygdareportForm>();
    QCOMPARE(form->windowTitle(), u"员工档案报表"_s);
    db::Query *ds = app::dm().ADODS_ygda;
    ds->open();
    ds->setFilter(u"[部门名称]='教务处'"_s);
    ds->setFiltered(true);
    const report::PageStore s = form->prepare(ds);
    QCOMPARE(s.pageCount(), 2);
    QCOMPARE(s.paperSize, QSizeF(210, 297));
    QStringList captions;
    for (const schema::Column &c : browse::tableNamed(u"员工档案"_s).columns)
      if (c.kind != schema::Kind::AutoNumber && c.name != u"备注"_s)
        captions << c.name + u"："_s;
    QCOMPARE(captions.size(), 31);
    const QStringList first = s.texts(0), second = s.texts(1);
    QCOMPARE(first.first(), u"员工档案"_s); // the title, on the first page
    for (const QString &c : captions)
      QVERIFY2(first.contains(c) && second.contains(c), qPrintable(c));
    QVERIFY(!first.contains(u"备注："_s) && !first.contains(u"不印"_s));
    for (const QString &v :
         {u"T1"_s, u"张三"_s, u"35"_s, u"1990-01-02"_s, u"1998 师范\n2001 本校"_s})
      QVERIFY2(first.contains(v), qPrintable(v));
    QVERIFY(second.contains(u"王五"_s) && !second.contains(u"张三"_s));
    QVERIFY(!s.texts().contains(u"李四"_s));
    QCOMPARE(first.last(), u"第 1 页"_s);
    QCOMPARE(second.last(), u"第 2 页"_s);
    // Captions in table order down the page, the rule above them; nothing
    // leaves the page's margins.
    double y = 0;
    for (const QString &c : captions) {
      const auto found = s.find(0, c);
      QCOMPARE(found.size(), 1);
      QVERIFY(found[0].rect.top() > y);
      y = found[0].rect.top();
    }
    for (int p = 0; p < s.pageCount(); ++p)
      for (const report::Item &i : s.pages[p].items) {
        QVERIFY(i.rect.left() >= 10 - 1e-6 && i.rect.right() <= 200 + 1e-6);
        QVERIFY(i.rect.top() >= 10 - 1e-6 && i.rect.bottom() <= 287 + 1e-6);
      }
    // The résumé wraps within its box; the single lines do not.
    QVERIFY(s.find(0, u"1998 师范\n2001 本校"_s)[0].wrap);
    QVERIFY(!s.find(0, u"张三"_s)[0].wrap);

    if (!reporttest::havePdfToText())
      QSKIP("pdftotext (poppler-utils) is not installed");
    const QString path = f.folder() + u"员工档案.pdf"_s;
    QString why;
    QVERIFY2(report::writePdf(s, path, &why), qPrintable(why));
    const QStringList pages = reporttest::pdfPages(path);
    QCOMPARE(pages.size(), 2);
    for (const QString &text : {u"员工档案"_s, u"员工编号："_s, u"任课科目三："_s, u"简历："_s,
                                u"张三"_s, u"2001 本校"_s, u"第 1 页"_s})
      QVERIFY2(pages[0].contains(text), qPrintable(text));
    QVERIFY(pages[1].contains(u"王五"_s));
    QVERIFY(pages[1].contains(u"第 2 页"_s));
  }

  // A résumé longer than its box goes on to further pages after "简历（续）：";
  // nothing of it is lost, every part fits its box, and the next member of
  // staff starts a page of their own.
  void longResumeCarriesOn_data() {
    QTest::addColumn<QString>("resume");
    QTest::addColumn<int>("pages"); // of the first member: one, or at least two
    QStringList lines;
    for (int i = 1; i <= 80; ++i)
      lines << u"%1 年 在第%1中学任教，担任班主任"_s.arg(1940 + i);
    QTest::newRow("three lines") << lines.mid(0, 3).join(u'\n') << 1;
    QTest::newRow("eighty lines") << lines.join(u'\n') << 2;
    QTest::newRow("one long paragraph") << QString(6000, QChar(u'教')) << 2;
  }
  void longResumeCarriesOn() {
    QFETCH(QString, resume);
    QFETCH(int, pages);
    testsupport::AppFixture f;
    QVERIFY(f.start());
    app::dm().change(u"insert into [员工档案] ([员工编号],[姓名],[简历]) values"
                     u"('T1','张三',:jl),('T2','李四','短')"_s,
                     {{u"jl"_s, resume}});
    db::Query *ds = app::dm().ADODS_ygda;
    ds->open();
    const report::PageStore s = app::window<TygdareportForm>()->prepare(ds);
    // The next member's page ends the first one's.
    const int next = s.pageCount() - 1;
    QVERIFY(s.texts(next).contains(u"李四"_s));
    QVERIFY(pages == 1 ? next == 1 : next >= pages);
    QString printed;
    for (int p = 0; p < next; ++p) {
      QCOMPARE(s.texts(p).contains(u"简历（续）："_s), p > 0);
      for (const report::Item &i : s.pages[p].items)
        if (i.wrap) {
          printed += i.text;
          const double dots = reporttest::kMeasureDpi / 25.4;
          const QRectF need = reporttest::measured(s.font(i)).boundingRect(
              QRectF(0, 0, i.rect.width() * dots, 1e6), Qt::TextWordWrap, i.text);
          QVERIFY2(need.height() / dots <= i.rect.height(), qPrintable(i.text));
        }
    }
    QCOMPARE(printed.remove(u'\n'), QString(resume).remove(u'\n'));
    QVERIFY(!s.texts(next).contains(u"简历（续）："_s));
  }
};
SCHOOLMS_TEST(TestStaffReport)
#include "staffreport.moc"
