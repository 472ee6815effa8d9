// The four list reports of the basic information: caption, title, ruled
// columns with their headings and widths, margins, rows in the dataset's order
// under its filter, the empty frame, page breaks and the preview run.
#include "basic/bjdjreport.h"
#include "basic/bmdjreport.h"
#include "basic/kcdjreport.h"
#include "basic/ssdjreport.h"
#include "browse/bjdj.h"
#include "browse/quonpreview.h"
#include "reportsupport.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "platform/db/query.h"
#include "support/appfixture.h"

#include <QTest>

using report::px;

namespace {

struct FormCase {
  TreportForm *(*form)();
  db::Query *TschoolmsDMForm::*dataset;
  QString table;
  QString caption;
  QString title;
  double left, right;
  QStringList headings;
  QList<int> widths;
  QStringList fields; // the columns printed, in order
};

// The report that the browse window's "打印" runs for a dataset: the report
// form of the list table bound to it, or null.
TreportForm *printedReport(const db::Query *dataset) {
  for (browse::ListTable *l : app::window<TbjdjForm>()->lists())
    if (l->bound() == dataset)
      return l->reportForm();
  return nullptr;
}

const QList<FormCase> &cases() {
  static const QList<FormCase> c = {
      {[]() -> TreportForm * { return app::window<TbjdjreportForm>(); },
       &TschoolmsDMForm::ADODS_bjdj,
       u"班级"_qs,
       u"班级登记报表"_qs,
       u"班 级 登 记 表"_qs,
       10,
       10,
       {u"班级编号"_qs, u"班级名称"_qs, u"年段"_qs, u"班主任"_qs, u"类别"_qs, u"班级人数"_qs,
        u"系组"_qs},
       {80, 120, 80, 80, 130, 85, 140},
       {u"班级编号"_qs, u"班级名称"_qs, u"年段"_qs, u"班主任"_qs, u"类别"_qs, u"班级人数"_qs,
        u"系组"_qs}},
      {[]() -> TreportForm * { return app::window<TkcdjreportForm>(); },
       &TschoolmsDMForm::ADODS_kcdj,
       u"课程"_qs,
       u"课程登记表"_qs,
       u"课 程 登 记 表"_qs,
       20,
       20,
       {u"课程编号"_qs, u"课程名称"_qs, u"类型"_qs, u"备      注"_qs},
       {100, 190, 100, 250},
       {u"课程编号"_qs, u"课程名称"_qs, u"类型"_qs, u"备注"_qs}},
      {[]() -> TreportForm * { return app::window<TssdjreportForm>(); },
       &TschoolmsDMForm::ADODS_ssdj,
       u"宿舍"_qs,
       u"宿舍登记表"_qs,
       u"宿 舍 登 记 表"_qs,
       10,
       10,
       {u"宿舍号"_qs, u"宿舍电话"_qs, u"人数"_qs, u"备      注"_qs},
       {150, 150, 100, 315},
       {u"宿舍号"_qs, u"宿舍电话"_qs, u"人数"_qs, u"备注"_qs}},
      {[]() -> TreportForm * { return app::window<TbmdjreportForm>(); },
       &TschoolmsDMForm::ADODS_bmdj,
       u"部门"_qs,
       u"部门登记表"_qs,
       u"部 门 登 记 表"_qs,
       10,
       10,
       {u"部门编号"_qs, u"部门名称"_qs, u"人数"_qs, u"备      注"_qs},
       {100, 200, 100, 315},
       {u"部门编号"_qs, u"部门名称"_qs, u"人数"_qs, u"备注"_qs}},
  };
  return c;
}

// A value for a column of row i: counts are integers, other columns text
// that names the row.
QVariant valueFor(const QString &field, int i) {
  if (field == u"班级人数"_qs || field == u"人数"_qs)
    return qint64(40 + i);
  return QStringLiteral("%1%2").arg(field).arg(i, 3, 10, QLatin1Char('0'));
}

} // namespace

class BasicReportsTest : public QObject {
  Q_OBJECT
  std::unique_ptr<testsupport::AppFixture> f;

  // Empties the table, writes rows with the given numbers in that order and
  // opens the dataset.
  db::Query *fill(const FormCase &c, const QList<int> &rows) {
    auto &dm = app::dm();
    dm.change(QStringLiteral("delete from [%1]").arg(c.table));
    QStringList cols, params;
    for (int k = 0; k < c.fields.size(); ++k) {
      cols << u'[' + c.fields[k] + u']';
      params << QStringLiteral(":p%1").arg(k);
    }
    const QString sql = QStringLiteral("insert into [%1] (%2) values (%3)")
                            .arg(c.table, cols.join(u','), params.join(u','));
    for (int i : rows) {
      QList<std::pair<QString, QVariant>> values;
      for (int k = 0; k < c.fields.size(); ++k)
        values.push_back({QStringLiteral("p%1").arg(k), valueFor(c.fields[k], i)});
      dm.change(sql, values);
    }
    db::Query *ds = dm.*c.dataset;
    ds->close();
    ds->setFiltered(false);
    ds->open();
    return ds;
  }

  // The first column's texts on a page: one per printed row.
  static QStringList firstColumn(const report::PageStore &s, int page, const FormCase &c) {
    QStringList out;
    for (const QString &t : s.texts(page))
      if (t.startsWith(c.fields[0]) && t != c.headings[0])
        out << t;
    return out;
  }

private Q_SLOTS:
  void initTestCase() {
    f = std::make_unique<testsupport::AppFixture>();
    QVERIFY(f->start());
  }
  void cleanupTestCase() { f.reset(); }
  void init() {
    f->dialogs.clear();
    f->dialogs.onModal = nullptr;
  }

  void forms_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < cases().size(); ++i)
      QTest::newRow(qPrintable(cases()[i].caption)) << i;
  }

  // An empty table prints one page: the title, the ruled headings at their
  // widths from the left margin, no rows.
  void forms() {
    QFETCH(int, index);
    const FormCase &c = cases()[index];
    TreportForm *form = c.form();
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), c.caption);
    QVERIFY(!form->isVisible());
    QCOMPARE(form->boundDataset(), app::dm().*c.dataset);
    QCOMPARE(printedReport(app::dm().*c.dataset), form);
    db::Query *ds = fill(c, {});
    const report::PageStore s = form->prepare(ds);
    QCOMPARE(s.pageCount(), 1);
    QCOMPARE(s.orientation, QPageLayout::Portrait);
    QCOMPARE(s.paperSize, QSizeF(210, 297));
    QStringList expected{c.title};
    expected << c.headings;
    QCOMPARE(s.texts(0), expected);
    const auto title = s.find(0, c.title);
    QCOMPARE(s.font(title[0]).pointSizeF(), 16.0);
    QVERIFY(s.font(title[0]).bold());
    QCOMPARE(s.font(title[0]).family(), report::serifFamily());
    for (const QString &h : c.headings) {
      const auto heading = s.find(0, h);
      QCOMPARE(heading.size(), 1);
      QCOMPARE(s.font(heading[0]).pointSizeF(), 9.0);
    }
    QVERIFY(qAbs(title[0].rect.center().x() - (c.left + (210 - c.left - c.right) / 2)) < 0.01);
    const QVector<QRectF> cells = reporttest::rects(s, 0);
    QCOMPARE(cells.size(), c.widths.size());
    double x = c.left;
    for (int k = 0; k < cells.size(); ++k) {
      QVERIFY(qAbs(cells[k].left() - x) < 1e-6);
      QVERIFY(qAbs(cells[k].width() - px(c.widths[k])) < 1e-6);
      QVERIFY(qAbs(cells[k].height() - px(25)) < 1e-6);
      QVERIFY(cells[k].top() >= 10 + px(70) - 1e-6);
      x = cells[k].right();
    }
    QVERIFY(x <= 210 - c.right + 1e-6); // nothing past the right margin

    // The emptied placeholders print only once a window fills them.
    form->setLabel(QStringLiteral("QRLabel3"), QStringLiteral("高一(1)班"));
    QVERIFY(form->prepare(ds).texts(0).contains(QStringLiteral("高一(1)班")));
    form->setLabel(QStringLiteral("QRLabel3"), QString());
    QCOMPARE(form->prepare(ds).texts(0), expected);
  }

  void rows_data() { forms_data(); }
  // Rows print in the dataset's order with every column in its cell; a
  // filter prints only its rows; 45 rows break after 38 onto a second page
  // that repeats the headings.
  void rows() {
    QFETCH(int, index);
    const FormCase &c = cases()[index];
    TreportForm *form = c.form();
    db::Query *ds = fill(c, {3, 1, 2});
    report::PageStore s = form->prepare(ds);
    QCOMPARE(firstColumn(s, 0, c),
             QStringList({valueFor(c.fields[0], 3).toString(), valueFor(c.fields[0], 1).toString(),
                          valueFor(c.fields[0], 2).toString()}));
    const QStringList texts = s.texts(0);
    const int at = int(texts.indexOf(valueFor(c.fields[0], 1).toString()));
    for (int k = 0; k < c.fields.size(); ++k)
      QCOMPARE(texts[at + k], db::Query::displayText(valueFor(c.fields[k], 1)));
    // Every cell of a row left-aligned in size 9.
    for (int k = 0; k < c.fields.size(); ++k) {
      const auto cell = s.find(0, db::Query::displayText(valueFor(c.fields[k], 1)));
      QCOMPARE(cell.size(), 1);
      QCOMPARE(s.font(cell[0]).pointSizeF(), 9.0);
      QVERIFY(cell[0].align & Qt::AlignLeft);
    }

    ds->setFilter(
        QStringLiteral("[%1]='%2'").arg(c.fields[1], valueFor(c.fields[1], 2).toString()));
    ds->setFiltered(true);
    s = form->prepare(ds);
    QCOMPARE(firstColumn(s, 0, c), QStringList{valueFor(c.fields[0], 2).toString()});
    ds->setFiltered(false);

    QList<int> many;
    for (int i = 1; i <= 45; ++i)
      many << i;
    ds = fill(c, many);
    s = form->prepare(ds);
    QCOMPARE(s.pageCount(), 2);
    QCOMPARE(firstColumn(s, 0, c).size(), 38);
    QCOMPARE(firstColumn(s, 1, c).size(), 7);
    QCOMPARE(firstColumn(s, 1, c).first(), valueFor(c.fields[0], 39).toString());
    QCOMPARE(s.find(1, c.headings[1]).size(), 1);
    QCOMPARE(s.find(1, c.title).size(), 0);
  }

  // "打印" of the browse window: a new preview over the bound dataset's rows,
  // returning once closed.
  void preview() {
    const FormCase &c = cases()[0];
    db::Query *ds = fill(c, {1, 2});
    int pages = 0;
    bool designInstance = true;
    QStringList texts;
    f->dialogs.onModal = [&](QDialog *d) {
      if (auto *p = qobject_cast<TQuonPreview *>(d)) {
        pages = p->pageCount();
        texts = p->pages()->texts();
        designInstance = p == app::window<TQuonPreview>();
      }
      return int(QDialog::Rejected);
    };
    app::window<TbjdjreportForm>()->preview(ds);
    QCOMPARE(f->dialogs.shown.size(), 1);
    QCOMPARE(pages, 1);
    QVERIFY(!designInstance); // each run makes a preview of its own
    QVERIFY(texts.contains(valueFor(c.fields[0], 2).toString()));
    QVERIFY(app::window<TQuonPreview>());          // the design-time instance stays
    QVERIFY(!printedReport(app::dm().ADODS_gzry)); // a dataset of no list table: no report
  }
};

SCHOOLMS_TEST(BasicReportsTest)
#include "basicreports.moc"
