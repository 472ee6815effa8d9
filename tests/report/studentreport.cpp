// The student report: one page a student, the rows the archive window shows
// under its quick find, in its order; the title, a caption-value line for
// every column but the photo, the page number; the same pages read back from
// the PDF.
#include "app/context.h"
#include "app/schoolmsDM.h"
#include "browse/listtable.h"
#include "platform/db/query.h"
#include "platform/report/output.h"
#include "platform/widgets/combobox.h"
#include "reportsupport.h"
#include "students/xsdareport.h"
#include "students/xsdaxx.h"
#include "support/appfixture.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Drives the archive window and the report over one shared query, so the class picked in the
// window decides which students get a page.
class TestStudentReport : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void onePagePerStudentShown() {
    testsupport::AppFixture f;
    QVERIFY(f.start());
    app::dm().change(u"insert into [班级] ([班级名称]) values('一班'),('二班')"_s);
    // S2 is in the other class and stands between the two expected rows, so a report that ignored
    // the filter would show it. S1 has a photo path so that its absence from the page proves
    // something.
    app::dm().change(
        u"insert into [学生档案] ([学籍号],[姓名],[性别],[所在班级],[年龄],[年段],"
        u"[出生日期],[家庭地址],[照片]) values "
        u"('S1','张三','男','一班',10,2020,'2014-03-05','杭州市西湖路1号','/photos/s1.png'),"
        u"('S2','李四','女','二班',11,2021,NULL,'',''),"
        u"('S3','王五','男','一班',12,2022,NULL,'','')"_s);
    // The archive narrowed to 一班 by its quick find.
    auto *archive = app::window<TxsdaxxForm>();
    archive->prepare();
    archive->ComboBox1->setCurrentIndex(archive->ComboBox1->findText(u"一班"_s));
    archive->BitBtn1Click();
    // The same query goes to the report below; two rows here show that the quick find took effect
    // before any page is judged.
    db::Query *ds = app::dm().ADODS_xsda;
    QCOMPARE(ds->recordCount(), 2);

    const report::PageStore s = app::window<TxsdareportForm>()->prepare(ds);
    QCOMPARE(s.pageCount(), 2);
    QStringList captions;
    // Captions come from the table's schema, so a column added there is expected on the page too;
    // the photo is the one exception.
    for (const schema::Column &c : browse::tableNamed(u"学生档案"_s).columns)
      if (c.name != u"照片"_s)
        captions << c.name + u"："_s;
    const QStringList first = s.texts(0), second = s.texts(1);
    QCOMPARE(first.first(), u"学生档案"_s);
    for (const QString &c : captions)
      QVERIFY2(first.contains(c) && second.contains(c), qPrintable(c));
    QVERIFY(!first.contains(u"照片："_s) && !first.contains(u"/photos/s1.png"_s));
    // These are lists of whole texts, so "10" must be an item of its own and cannot be matched
    // inside a longer value.
    for (const QString &v : {u"S1"_s, u"张三"_s, u"男"_s, u"一班"_s, u"10"_s, u"2020"_s,
                             u"2014-03-05"_s, u"杭州市西湖路1号"_s})
      QVERIFY2(first.contains(v), qPrintable(v));
    QVERIFY(second.contains(u"王五"_s) && second.contains(u"12"_s) && !second.contains(u"张三"_s));
    QVERIFY(!s.texts().contains(u"李四"_s));
    QCOMPARE(first.last(), u"第 1 页"_s);
    QCOMPARE(second.last(), u"第 2 页"_s);
    // Nothing leaves the page's margins.
    for (int p = 0; p < s.pageCount(); ++p)
      for (const report::Item &i : s.pages[p].items)
        QVERIFY(i.rect.left() >= 10 - 1e-6 && i.rect.right() <= s.paperSize.width() - 10 + 1e-6 &&
                i.rect.top() >= 10 - 1e-6 && i.rect.bottom() <= s.paperSize.height() - 10 + 1e-6);

    // QSKIP leaves the method, so the checks on the laid-out pages come first and count even
    // without the tool.
    if (!reporttest::havePdfToText())
      QSKIP("pdftotext (poppler-utils) is not installed");
    const QString path = f.folder() + u"学生档案.pdf"_s;
    QString why;
    QVERIFY2(report::writePdf(s, path, &why), qPrintable(why));
    const QStringList pages = reporttest::pdfPages(path);
    QCOMPARE(pages.size(), 2);
    // Each PDF page is a single string, so here contains looks for a substring, not a whole item
    // as above.
    for (const QString &text : {u"学生档案"_s, u"学籍号："_s, u"所在班级："_s, u"S1"_s, u"张三"_s,
                                u"杭州市西湖路1号"_s, u"第 1 页"_s})
      QVERIFY2(pages[0].contains(text), qPrintable(text));
    QVERIFY(pages[1].contains(u"王五"_s) && pages[1].contains(u"第 2 页"_s));
    archive->hide();
    // The query belongs to the data module, so the class filter is taken off before it is closed.
    ds->setFiltered(false);
    ds->close();
  }
};
SCHOOLMS_TEST(TestStudentReport)
#include "studentreport.moc"
