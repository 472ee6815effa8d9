// The event reports: the ruled list of the browse list's rows under the last
// query, the member's columns and paper, the page number of the attendance
// reports, and the same rows read back from the PDF.
#include "app/context.h"
#include "app/schoolmsDM.h"
#include "events/xsbdreport.h"
#include "events/xskqreport.h"
#include "events/ygbdreport.h"
#include "platform/db/query.h"
#include "platform/report/output.h"
#include "reportsupport.h"
#include "support/appfixture.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestEventReports : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Student attendance after a query on the class: only its rows, portrait,
  // the page number centred under them, several pages for many rows.
  void attendanceAfterAQuery() {
    testsupport::AppFixture f;
    QVERIFY(f.start());
    QString values;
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
    ds->setFilter(u"[所在班级]='高一(1)班'"_s);
    ds->setFiltered(true);
    const report::PageStore s = form->prepare(ds);
    QCOMPARE(s.paperSize, QSizeF(210, 297));
    QVERIFY(s.pageCount() >= 2);
    QStringList texts = s.texts();
    QCOMPARE(texts.count(u"高一(1)班"_s), 40);
    QVERIFY(!texts.contains(u"高一(2)班"_s) && !texts.contains(u"学生1"_s));
    for (const QString &h : {u"学籍号"_s, u"姓名"_s, u"所在班级"_s, u"日期"_s, u"考勤类型 "_s,
                             u"天(节)数"_s, u"备    注"_s})
      QVERIFY2(s.texts(0).contains(h), qPrintable(h));
    QCOMPARE(s.texts(0).first(), u"学生考勤登记表"_s);
    QCOMPARE(s.texts(0).last(), u"第 1 页"_s);
    const auto footer = s.find(0, u"第 1 页"_s);
    QCOMPARE(footer.size(), 1);
    QVERIFY(qAbs(footer[0].rect.center().x() - 105) < 1);

    if (!reporttest::havePdfToText())
      QSKIP("pdftotext (poppler-utils) is not installed");
    const QString path = f.folder() + u"学生考勤.pdf"_s;
    QString why;
    QVERIFY2(report::writePdf(s, path, &why), qPrintable(why));
    const QStringList pages = reporttest::pdfPages(path);
    QCOMPARE(pages.size(), s.pageCount());
    const QString all = pages.join(u'\n');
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
    app::dm().change(u"insert into [学生变动] ([学籍号],[姓名],[逃学原因],[休学原因],[转至学校]) "
                     u"values('S1','李四','病','休养','一中')"_s);
    app::dm().ADODS_ygbd->open();
    app::dm().ADODS_xsbd->open();
    const report::PageStore staff = app::window<TygbdreportForm>()->prepare(app::dm().ADODS_ygbd);
    QCOMPARE(staff.paperSize, QSizeF(297, 210));
    QCOMPARE(staff.pageCount(), 1);
    const QStringList st = staff.texts(0);
    QVERIFY(st.contains(u"另谋"_s) && st.contains(u"备    注"_s));
    QVERIFY(!st.contains(u"第 1 页"_s));
    const report::PageStore pupils = app::window<TxsbdreportForm>()->prepare(app::dm().ADODS_xsbd);
    const QStringList pt = pupils.texts(0);
    QCOMPARE(pupils.paperSize, QSizeF(297, 210));
    QVERIFY(pt.contains(u"病"_s) && pt.contains(u"逃学原因"_s));
    QVERIFY(!pt.contains(u"休养"_s) && !pt.contains(u"一中"_s));
  }
};
SCHOOLMS_TEST(TestEventReports)
#include "eventreports.moc"
