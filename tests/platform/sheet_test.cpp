// Reading spreadsheets: workbooks written by libxlsxwriter (shared and inline
// strings) and by LibreOffice (.xlsx, .xls, .ods), CSV text in UTF-8 with and
// without a byte-order mark and in GB18030, and what their cells say.
#include "platform/sheet/cells.h"
#include "platform/sheet/sheet.h"
#include "support/sheetfiles.h"
#include "support/sheettext.h"
#include "support/testsupport.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using sheet::Cell;

namespace {

// The cells of a sheet as text, a row per line: "row: a|b|c".
QStringList shown(const sheet::Sheet &s) {
  QStringList out;
  for (const sheet::Row &r : s.rows) {
    QStringList cells;
    for (const Cell &c : r.cells)
      cells << sheet::cellText(c);
    out << u"%1: %2"_s.arg(r.number).arg(cells.join(u'|'));
  }
  return out;
}

const testsupport::SheetRows &sampleRows() {
  static const testsupport::SheetRows rows = {
      {u"学籍号"_s, u"姓名"_s, u"出生日期"_s, u"年龄"_s, u"在校"_s},
      {u"S001"_s, u"张三"_s, QDate(2010, 9, 1), 14, true},
      {20240002, u" 李 四 "_s, u"2010/9/1"_s, 12.5, false},
      {}, // a blank row
      {u"S003"_s, QVariant(), QVariant(), QVariant(), QVariant(), u"列外"_s},
  };
  return rows;
}

const QStringList &sampleShown() {
  static const QStringList s = {u"1: 学籍号|姓名|出生日期|年龄|在校"_s,
                                u"2: S001|张三|2010-09-01|14|TRUE"_s,
                                u"3: 20240002|李 四|2010/9/1|12.5|FALSE"_s, u"5: S003|||||列外"_s};
  return s;
}

} // namespace

class SheetTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The same sheet through every path into the reader.
  void workbooks_data() {
    QTest::addColumn<QString>("via");
    QTest::newRow("libxlsxwriter, shared strings") << u"shared"_s;
    QTest::newRow("libxlsxwriter, inline strings") << u"inline"_s;
    QTest::newRow("LibreOffice .xlsx") << u"xlsx"_s;
    QTest::newRow("LibreOffice .xls") << u"xls"_s;
    QTest::newRow("LibreOffice .ods") << u"ods"_s;
  }
  void workbooks() {
    QFETCH(QString, via);
    QTemporaryDir dir;
    const QString source = dir.filePath(u"名单.xlsx"_s);
    QVERIFY(testsupport::writeXlsx(source, sampleRows(), via == u"inline"_s));
    QString file = source;
    if (via != u"shared"_s && via != u"inline"_s) {
      if (!testsupport::haveSpreadsheetReader())
        QSKIP("LibreOffice (libreoffice-calc-nogui) is not installed");
      // LibreOffice's own copy: for .xlsx a copy of its .ods, so that the
      // workbook the reader gets is written by LibreOffice throughout.
      const QString ods =
          testsupport::convertSheetFile(source, u"ods"_s, u"ods"_s, dir.filePath(u"o"_s));
      QVERIFY(!ods.isEmpty());
      file = via == u"ods"_s ? ods
                             : testsupport::convertSheetFile(ods, via, via, dir.filePath(u"x"_s));
      QVERIFY(!file.isEmpty());
    }
    sheet::Sheet s;
    QString error;
    QVERIFY2(sheet::readFile(file, s, &error), qPrintable(error));
    QCOMPARE(shown(s), sampleShown());
    QVERIFY(s.encoding.isEmpty());
    // Types as written: the date a styled number, the logical value a Bool.
    QCOMPARE(s.rows[1].cells[2].type, Cell::Type::Number);
    QVERIFY(s.rows[1].cells[2].dateStyle);
    QCOMPARE(sheet::cellDate(s.rows[1].cells[2]), std::optional<QDate>(QDate(2010, 9, 1)));
    QCOMPARE(s.rows[1].cells[4].type, Cell::Type::Bool);
    QCOMPARE(s.rows[2].cells[0].type, Cell::Type::Number);
    QVERIFY(!s.rows[2].cells[3].dateStyle);
  }

  void damagedFilesAreRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::newRow("text named .xlsx") << QByteArray("学籍号,姓名\n") << u"a.xlsx"_s;
    QTest::newRow("empty .xlsx") << QByteArray() << u"b.xlsx"_s;
    QTest::newRow("unknown kind") << QByteArray("x") << u"c.txt"_s;
  }
  void damagedFilesAreRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QTemporaryDir dir;
    QFile f(dir.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    sheet::Sheet s;
    QString error;
    QVERIFY(!sheet::readFile(f.fileName(), s, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(s.rows.isEmpty());
  }

  // A row number the sheet itself gives is taken only within a sheet's
  // rows (1 to 1,048,576); one beyond them is refused, the next row's
  // number is never counted past the largest integer.
  void rowNumbers_data() {
    QTest::addColumn<QByteArray>("r");
    QTest::addColumn<bool>("read");
    QTest::newRow("7") << QByteArray("7") << true;
    QTest::newRow("the last row") << QByteArray("1048576") << true;
    QTest::newRow("past the last row") << QByteArray("1048577") << false;
    QTest::newRow("the largest integer") << QByteArray("2147483647") << false;
    QTest::newRow("beyond any integer") << QByteArray("99999999999") << false;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("negative") << QByteArray("-3") << false;
    QTest::newRow("not a number") << QByteArray("x") << false;
  }
  void rowNumbers() {
    QFETCH(QByteArray, r);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"手写.xlsx"_s);
    const QByteArray workbook =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets><sheet name=\"a\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const QByteArray sheet =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetData><row r=\"" +
        r +
        "\"><c t=\"inlineStr\"><is><t>甲</t></is></c></row>"
        "<row><c t=\"inlineStr\"><is><t>乙</t></is></c></row></sheetData></worksheet>";
    QVERIFY(testsupport::writeZip(
        file, {{u"xl/workbook.xml"_s, workbook}, {u"xl/worksheets/sheet1.xml"_s, sheet}}));
    sheet::Sheet s;
    QString error;
    QCOMPARE(sheet::readFile(file, s, &error), read);
    if (read) {
      const int n = r.toInt();
      QCOMPARE(shown(s), QStringList({u"%1: 甲"_s.arg(n), u"%1: 乙"_s.arg(n + 1)}));
    } else {
      QCOMPARE(error, u"工作表的行号 %1 无法识别。"_s.arg(QString::fromLatin1(r)));
      QVERIFY(s.rows.isEmpty());
    }
  }

  // The encoding is found from the bytes and named; the text is the same.
  void csvEncodings_data() {
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("name");
    QTest::newRow("UTF-8 with BOM")
        << int(testsupport::CsvEncoding::Utf8Bom) << u"UTF-8（带BOM）"_s;
    QTest::newRow("UTF-8") << int(testsupport::CsvEncoding::Utf8) << u"UTF-8"_s;
    QTest::newRow("GB18030") << int(testsupport::CsvEncoding::Gb18030) << u"GB18030"_s;
  }
  void csvEncodings() {
    QFETCH(int, encoding);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"名单.csv"_s);
    const QList<QStringList> rows = {{u"学籍号"_s, u"姓名"_s, u"家庭地址"_s},
                                     {u"S001"_s, u"张三"_s, u"北京市,海淀区"_s},
                                     {u"S002"_s, u"龘𠀀"_s, u"他说\"好\"\n第二行"_s}};
    QVERIFY(testsupport::writeCsv(path, rows, testsupport::CsvEncoding(encoding)));
    sheet::Sheet s;
    QString error;
    QVERIFY2(sheet::readFile(path, s, &error), qPrintable(error));
    QTEST(s.encoding, "name");
    QCOMPARE(s.rows.size(), 3);
    for (int r = 0; r < 3; ++r) {
      QCOMPARE(s.rows[r].number, r + 1);
      QStringList cells;
      for (const Cell &c : s.rows[r].cells)
        cells << c.text;
      QCOMPARE(cells, rows[r]);
    }
  }

  void csvShapes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("tabs") << QByteArray("a\tb\r\n1\t2") << QStringList{u"1: a|b"_s, u"2: 1|2"_s};
    QTest::newRow("semicolons") << QByteArray("a;b\n1;2\n")
                                << QStringList{u"1: a|b"_s, u"2: 1|2"_s};
    QTest::newRow("blank line and short row")
        << QByteArray("a,b,c\n\n1\n") << QStringList{u"1: a|b|c"_s, u"3: 1"_s};
    QTest::newRow("quoted empty") << QByteArray("a,b\n\"\",x\n")
                                  << QStringList{u"1: a|b"_s, u"2: |x"_s};
  }
  void csvShapes() {
    QFETCH(QByteArray, bytes);
    sheet::Sheet s;
    QString error;
    QVERIFY2(sheet::readCsv(bytes, s, &error), qPrintable(error));
    QTEST(shown(s), "expected");
  }

  void unfinishedQuoteIsRefused() {
    sheet::Sheet s;
    QString error;
    QVERIFY(!sheet::readCsv("a,b\n\"open,1\n", s, &error));
    QVERIFY(error.contains(u"第 2 行"_s));
  }

  void serialDays_data() {
    QTest::addColumn<double>("serial");
    QTest::addColumn<QDate>("date");
    QTest::newRow("first day") << 1.0 << QDate(1900, 1, 1);
    QTest::newRow("before the phantom day") << 59.0 << QDate(1900, 2, 28);
    QTest::newRow("the phantom 1900-02-29") << 60.0 << QDate();
    QTest::newRow("after it") << 61.0 << QDate(1900, 3, 1);
    QTest::newRow("2024-09-01") << 45536.0 << QDate(2024, 9, 1);
    QTest::newRow("with a time") << 45536.75 << QDate(2024, 9, 1);
    QTest::newRow("zero") << 0.0 << QDate();
    QTest::newRow("past 9999") << 2958466.0 << QDate();
  }
  void serialDays() {
    QFETCH(double, serial);
    QTEST(sheet::dateOfSerial(serial), "date");
  }
};

SCHOOLMS_TEST(SheetTest)
#include "sheet_test.moc"
