// What a spreadsheet cell becomes in a column of each kind when imported, and
// how a file's headings find the columns.
#include "browse/importing.h"
#include "support/testsupport.h"

#include <QDate>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using browse::ImportColumn;
using browse::Kind;
// Two table-driven tests call browse::convertCell and browse::matchHeadings directly, with no
// window or database. In the first, each row's value is turned into a sheet cell by cellOf and
// converted, and the result must be either the stored value or the exact refusal text. In the
// second, a file's headings are matched against two fixed columns. Kind is made a metatype so that
// it can travel through the test table.
Q_DECLARE_METATYPE(browse::Kind)

namespace {

// A cell as a reader gives it: text, a number, a logical value, a date-styled
// number (from a QDate), or an empty cell.
sheet::Cell cellOf(const QVariant &v) {
  sheet::Cell c;
  switch (v.typeId()) {
  // An invalid QVariant leaves the cell as default-built: this is the empty cell of the rows
  // below.
  case QMetaType::UnknownType:
    break;
  case QMetaType::Bool:
    c.type = sheet::Cell::Type::Bool;
    c.number = v.toBool() ? 1 : 0;
    break;
  case QMetaType::Double:
  case QMetaType::Int:
    c.type = sheet::Cell::Type::Number;
    c.number = v.toDouble();
    // Six significant digits at most: 20240901001 becomes "2.02409e+10" here, so the rows
    // expecting all digits hold only if the conversion goes by the number.
    c.text = QString::number(v.toDouble());
    break;
  case QMetaType::QDate:
    c.type = sheet::Cell::Type::Number;
    // Days counted from 1899-12-30, so 2024-09-01 gives 45536; the text stays empty, unlike in a
    // plain number cell.
    c.number = double(QDate(1899, 12, 30).daysTo(v.toDate()));
    c.dateStyle = true;
    break;
  default:
    c.type = sheet::Cell::Type::Text;
    c.text = v.toString();
  }
  return c;
}

} // namespace

class ImportCellsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void cells_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<QVariant>("stored"); // when accepted
    QTest::addColumn<QString>("refusal"); // empty when accepted
    const QDate sept1(2024, 9, 1);
    // An empty refusal is what marks a row as accepted.
    const auto ok = [](const char *name, Kind k, const QVariant &cell, const QVariant &stored) {
      QTest::newRow(name) << k << cell << stored << QString();
    };
    // The empty stored value is a filler, as cells() compares it only for accepted rows.
    const auto no = [](const char *name, Kind k, const QVariant &cell, const QString &why) {
      QTest::newRow(name) << k << cell << QVariant() << why;
    };
    // Dates in every form, and what is no date.
    ok("date iso", Kind::Date, u"2024-09-01"_s, sept1);
    ok("date slashes", Kind::Date, u"2024/9/1"_s, sept1);
    ok("date dots", Kind::Date, u"2024.9.1"_s, sept1);
    ok("date chinese", Kind::Date, u"2024年9月1日"_s, sept1);
    ok("date full-width", Kind::Date, u"２０２４年９月１日"_s, sept1);
    ok("date compact", Kind::Date, u"20240901"_s, sept1);
    // A time of midnight is dropped, while 08:30 below is refused rather than lost.
    ok("date midnight time", Kind::Date, u"2024-09-01 00:00:00"_s, sept1);
    ok("date cell", Kind::Date, QVariant(sept1), sept1);
    // The same day without the date style: in a date column a plain number is taken as a day
    // count.
    ok("date serial number", Kind::Date, 45536.0, sept1);
    ok("date serial as text", Kind::Date, u" 45536 "_s, sept1);
    // An empty date stays null, whereas empty number cells become 0.
    ok("date empty is null", Kind::Date, QVariant(), QVariant());
    no("date not in the calendar", Kind::Date, u"2024-02-30"_s,
       u"列：“2024-02-30”不是有效的日期！"_s);
    // As a day count 2024 would be 1905-07-16; a lone year must be refused, not stored as that.
    no("date year alone", Kind::Date, u"2024"_s, u"列：“2024”不是有效的日期！"_s);
    no("date with an hour", Kind::Date, u"2024-09-01 08:30"_s,
       u"列：“2024-09-01 08:30”不是有效的日期！"_s);
    // Spreadsheets show day 60 as 1900-02-29, a day that never existed, so it has no true date.
    no("date phantom serial", Kind::Date, 60.0, u"列：“60”不是有效的日期！"_s);
    // Whole numbers.
    ok("integer text", Kind::Integer, u" 12 "_s, qint64(12));
    ok("integer full-width", Kind::Integer, u"１２"_s, qint64(12));
    ok("integer number cell", Kind::Integer, 12.0, qint64(12));
    ok("integer empty is 0", Kind::Integer, QVariant(), qint64(0));
    no("integer with a fraction", Kind::Integer, u"12.5"_s, u"列：“12.5”不是有效的整数！"_s);
    no("integer words", Kind::Integer, u"十二"_s, u"列：“十二”不是有效的整数！"_s);
    // Beyond the 32-bit limit of 2147483647, although accepted values are carried as qint64.
    no("integer too large", Kind::Integer, 3e9, u"列：“3000000000”不是有效的整数！"_s);
    no("spin beyond its field", Kind::Spin, u"10000"_s, u"列：“10000”不是有效的整数！"_s);
    ok("spin year", Kind::Spin, u"2024"_s, qint64(2024));
    // Numbers.
    ok("decimal text", Kind::Decimal, u"85.5"_s, 85.5);
    ok("decimal full-width", Kind::Decimal, u"８５．５"_s, 85.5);
    ok("decimal number cell", Kind::Decimal, 92.0, 92.0);
    ok("decimal empty is 0", Kind::Decimal, QVariant(), 0.0);
    no("decimal words", Kind::Decimal, u"缺"_s, u"列：“缺”不是有效的数字！"_s);
    // The absence flag.
    ok("absent word", Kind::Bool, u"缺考"_s, true);
    ok("yes", Kind::Bool, u"是"_s, true);
    ok("one", Kind::Bool, u"1"_s, true);
    ok("true any case", Kind::Bool, u"TRUE"_s, true);
    ok("logical cell", Kind::Bool, true, true);
    ok("number one", Kind::Bool, 1.0, true);
    ok("no", Kind::Bool, u"否"_s, false);
    ok("zero", Kind::Bool, u"0"_s, false);
    ok("false", Kind::Bool, u"false"_s, false);
    ok("empty flag", Kind::Bool, QVariant(), false);
    no("other flag text", Kind::Bool, u"病假"_s,
       u"列：“病假”不是有效的是否值（是：缺考/是/1/true；否：空、否/0/false）"_s);
    // Text keeps what was typed, trimmed; numbers as their digits.
    ok("text trimmed", Kind::Text, u"  张 三　"_s, u"张 三"_s);
    ok("text keeps full-width", Kind::Text, u"（北）"_s, u"（北）"_s);
    ok("text of a long number", Kind::Text, 20240901001.0, u"20240901001"_s);
    // The date style decides here: without it the text would be the digits 45536.
    ok("text of a date cell", Kind::Text, QVariant(sept1), u"2024-09-01"_s);
    // Codes in their ordinary form.
    ok("code full-width", Kind::Code, u" ＳＸ０１２ｘ "_s, u"SX012x"_s);
    // Pick lists: an entry, letter case and width ignored, stored as listed.
    ok("pick entry", Kind::Pick, u"女"_s, u"女"_s);
    // Matching ignores width and case, but the value stored is the list's own spelling, "Class1".
    ok("pick case", Kind::Pick, u"ｃｌａｓｓ1"_s, u"Class1"_s);
    // Empty is accepted although it is not among the choices.
    ok("pick empty", Kind::Pick, QVariant(), QString());
    no("pick other", Kind::Pick, u"未知"_s, u"列：“未知”不是可选的值（可选：男、女、Class1）"_s);
  }
  void cells() {
    QFETCH(Kind, kind);
    QFETCH(QVariant, cell);
    QFETCH(QVariant, stored);
    QFETCH(QString, refusal);
    // The heading "列" is what each refusal text starts with.
    ImportColumn column{u"列"_s, kind, false, {}, {}, {}, nullptr};
    const QStringList choices = {u"男"_s, u"女"_s, u"Class1"_s};
    QVariant value;
    QString reason;
    const bool accepted = browse::convertCell(column, cellOf(cell), choices, value, reason);
    // Compared first, so a mismatch shows the text; it must also be empty on acceptance.
    QCOMPARE(reason, refusal);
    QCOMPARE(accepted, refusal.isEmpty());
    if (accepted) {
      QCOMPARE(value, stored);
      // Equality alone does not compare the null state, which matters for the empty date.
      QCOMPARE(value.isNull(), stored.isNull());
    }
  }

  void headings_data() {
    QTest::addColumn<QStringList>("headings");
    // One entry per heading of the file: the index of the column it fills, or -1.
    QTest::addColumn<QList<int>>("target");
    QTest::addColumn<QStringList>("ignored");
    QTest::newRow("exact") << QStringList{u"姓名"_s, u"学籍号"_s} << QList<int>{1, 0}
                           << QStringList{};
    QTest::newRow("blanks, width and colon folded")
        << QStringList{u" 学 籍 号："_s, u"姓　名"_s, u"ＱＱ号"_s} << QList<int>{0, 1, -1}
        << QStringList{u"ＱＱ号"_s};
    // The folded match comes first in the file, yet it must give way to the exact one.
    QTest::newRow("an exact name wins over a folded one")
        << QStringList{u"姓 名"_s, u"姓名"_s} << QList<int>{-1, 1} << QStringList{u"姓 名"_s};
    // The repeated heading is reported as ignored; the blank one gets -1 too but is not reported.
    QTest::newRow("a column takes the first heading")
        << QStringList{u"学籍号"_s, u"学籍号"_s, u""_s} << QList<int>{0, -1, -1}
        << QStringList{u"学籍号"_s};
  }
  void headings() {
    QFETCH(QStringList, headings);
    // The order here gives the indexes expected in target: 学籍号 is 0 and 姓名 is 1.
    const QList<ImportColumn> columns = {{u"学籍号"_s, Kind::Text, true, {}, {}, {}, nullptr},
                                         {u"姓名"_s, Kind::Text, true, {}, {}, {}, nullptr}};
    const browse::Mapping m = browse::matchHeadings(headings, columns);
    QTEST(m.target, "target");
    QTEST(m.ignored(), "ignored");
  }
};

SCHOOLMS_TEST(ImportCellsTest)
#include "importcells.moc"
