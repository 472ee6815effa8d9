// Reading spreadsheets: workbooks written by libxlsxwriter (shared and inline
// strings) and by LibreOffice (.xlsx, .xls, .ods), CSV text in UTF-8 with and
// without a byte-order mark and in GB18030, and what their cells say.
#include "platform/sheet/cells.h"
#include "platform/sheet/sheet.h"
#include "support/mutate.h"
#include "support/sheetfiles.h"
#include "support/sheettext.h"
#include "support/testsupport.h"

#include <QDate>
#include <QFile>
#include <QRandomGenerator>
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
    for (int c = 0; c < r.width(); ++c)
      cells << sheet::cellText(r.cell(c));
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
    QCOMPARE(s.rows[1].cell(2).type, Cell::Type::Number);
    QVERIFY(s.rows[1].cell(2).dateStyle);
    QCOMPARE(sheet::cellDate(s.rows[1].cell(2)), std::optional<QDate>(QDate(2010, 9, 1)));
    QCOMPARE(s.rows[1].cell(4).type, Cell::Type::Bool);
    QCOMPARE(s.rows[2].cell(0).type, Cell::Type::Number);
    QVERIFY(!s.rows[2].cell(3).dateStyle);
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
    // (The row after it, without a number, is one past a sheet's rows.)
    QTest::newRow("the last row") << QByteArray("1048576") << false;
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
    const QByteArray sheet =
        testsupport::handSheet("<row r=\"" + r +
                               "\"><c t=\"inlineStr\"><is><t>甲</t></is></c></row>"
                               "<row><c t=\"inlineStr\"><is><t>乙</t></is></c></row>");
    QVERIFY(testsupport::writeZip(file, {{u"xl/workbook.xml"_s, testsupport::handWorkbook()},
                                         {u"xl/worksheets/sheet1.xml"_s, sheet}}));
    sheet::Sheet s;
    QString error;
    QCOMPARE(sheet::readFile(file, s, &error), read);
    if (read) {
      const int n = r.toInt();
      QCOMPARE(shown(s), QStringList({u"%1: 甲"_s.arg(n), u"%1: 乙"_s.arg(n + 1)}));
    } else {
      QCOMPARE(error, r == "1048576"
                          ? u"工作表超过 1,048,576 行，超出本程序能读入的范围，文件没有读入。"_s
                          : u"工作表的行号 %1 无法识别。"_s.arg(QString::fromLatin1(r)));
      QVERIFY(s.rows.isEmpty());
    }
  }

  // Crafted workbooks: a row holds only the cells it has, and a file past
  // the reader's limits (cells, rows with or without their numbers, shared
  // strings by size and by count) or with a part whose check code does
  // not match is refused with a message naming the limit or the part.
  // (Time and memory of the same files: bench/sheets.cpp.)
  void craftedWorkbooks_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error"); // empty: read
    const auto limit = [](const QString &what) { return what; };
    QTest::newRow("one cell at column XFD in each of 20,000 rows") << u"xfd"_s << QString();
    QTest::newRow("1,048,577 rows without their numbers")
        << u"rows"_s << limit(u"工作表超过 1,048,576 行，超出本程序能读入的范围"_s);
    QTest::newRow("2,097,153 empty cells")
        << u"cells"_s << limit(u"工作表的单元格超过 2,097,152 个，超出本程序能读入的范围"_s);
    QTest::newRow("65 MB of blank shared strings")
        << u"strings"_s << limit(u"工作簿的共享文本解压后超过 64 MB"_s);
    QTest::newRow("a sheet of 513 MB, blanks between its rows")
        << u"unpacked"_s << limit(u"工作簿解压后超过 512 MB，超出本程序能读入的范围"_s);
    QTest::newRow("2,097,153 shared strings")
        << u"count"_s << limit(u"工作簿的共享文本超过 2,097,152 条"_s);
    QTest::newRow("a sheet whose check code does not match")
        << u"crc"_s << limit(u"工作簿中的 xl/worksheets/sheet1.xml 校验不符，文件已经损坏。"_s);
    QTest::newRow("shared strings whose check code does not match")
        << u"crc strings"_s << limit(u"工作簿中的 xl/sharedStrings.xml 校验不符，文件已经损坏。"_s);
  }
  void craftedWorkbooks() {
    QFETCH(QString, kind);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"crafted.xlsx"_s);
    QByteArray rows, strings;
    bool deflate = true;
    if (kind == u"xfd") {
      for (int r = 1; r <= 20000; ++r)
        rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" + QByteArray::number(r) +
                "\" t=\"inlineStr\"><is><t>x</t></is></c></row>";
    } else if (kind == u"rows") {
      rows = QByteArray("<row/>").repeated(1048577);
    } else if (kind == u"cells") {
      rows = ("<row>" + QByteArray("<c/>").repeated(1024) + "</row>").repeated(2048) +
             "<row><c/></row>";
    } else if (kind == u"strings") {
      strings = "<sst>" + QByteArray(65 * 1024 * 1024, ' ') + "</sst>";
    } else if (kind == u"count") {
      strings = "<sst>" + QByteArray("<si/>").repeated(2097153) + "</sst>";
    } else {
      // Stored, not deflated: a changed byte changes only the text read.
      deflate = false;
      rows =
          "<row r=\"1\"><c t=\"s\"><v>0</v></c><c t=\"inlineStr\"><is><t>abcdef</t></is></c></row>";
      strings = "<sst><si><t>ghijkl</t></si></sst>";
    }
    QList<std::pair<QString, QByteArray>> parts = {
        {u"xl/workbook.xml"_s, testsupport::handWorkbook()},
        {u"xl/worksheets/sheet1.xml"_s, testsupport::handSheet(rows)}};
    if (!strings.isEmpty())
      parts.push_back({u"xl/sharedStrings.xml"_s, strings});
    if (kind == u"unpacked") {
      const QByteArray sheet =
          testsupport::handSheet("<row r=\"1\"><c t=\"inlineStr\"><is><t>x</t></is></c></row>");
      const qsizetype at = sheet.indexOf("</sheetData>");
      QVERIFY(testsupport::writePaddedZip(file, parts.first(1), parts[1].first, sheet.left(at),
                                          513ll * 1024 * 1024, sheet.mid(at)));
    } else {
      QVERIFY(testsupport::writeZip(file, parts, deflate));
    }
    if (kind.startsWith(u"crc")) {
      QFile f(file);
      QVERIFY(f.open(QIODevice::ReadWrite));
      QByteArray bytes = f.readAll();
      const qsizetype at = bytes.indexOf(kind == u"crc" ? "abcdef" : "ghijkl");
      QVERIFY(at > 0);
      bytes[at] = 'z';
      f.seek(0);
      f.write(bytes);
    }
    sheet::Sheet s;
    QString why;
    const bool read = sheet::readFile(file, s, &why);
    if (error.isEmpty()) {
      QVERIFY2(read, qPrintable(why));
      QCOMPARE(s.rows.size(), 20000);
      for (const sheet::Row &r : std::as_const(s.rows)) {
        QCOMPARE(r.filled.size(), 1);
        QCOMPARE(r.width(), 16384);
      }
      QCOMPARE(s.rows.last().cell(16383).text, u"x"_s);
      QCOMPARE(s.rows.last().cell(3).type, Cell::Type::Empty);
    } else {
      QVERIFY(!read);
      QVERIFY2(why.startsWith(error), qPrintable(why));
      QVERIFY(s.rows.isEmpty());
    }
  }

  // A .csv file that is not valid in the encoding found is refused saying
  // so: mostly UTF-8 with other bytes, a byte-order mark that lies, bytes
  // that are neither UTF-8 nor GB18030.
  void csvInNoOneEncoding_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QTest::newRow("UTF-8 with a line in GB18030")
        << QByteArray("学籍号,姓名\nS1,张三\nS2,\xC0\xEE\xCB\xC4\n")
        << u"文件的编码不一致：文件是 UTF-8 编码，但第 3 行有不是 UTF-8 的字节"_s;
    QTest::newRow("a UTF-8 mark over other bytes")
        << QByteArray("\xEF\xBB\xBF\xD1\xA7\xBC\xAE\xBA\xC5,\xD0\xD5\xC3\xFB\n")
        << u"文件开头的标记（BOM）表明是 UTF-8 编码，但其中有不是 UTF-8 的字节"_s;
    QTest::newRow("neither UTF-8 nor GB18030")
        << QByteArray("a,b\n\x81\x20\xFF\xFF\n")
        << u"文件既不是有效的 UTF-8 编码，也不是有效的 GB18030 编码"_s;
  }
  void csvInNoOneEncoding() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    sheet::Sheet s;
    QString why;
    QVERIFY(!sheet::readCsv(bytes, s, &why));
    QVERIFY2(why.startsWith(error), qPrintable(why));
    QVERIFY(s.rows.isEmpty());
  }

  // A bounded fuzz of the reader: random changes (bytes overwritten, bits
  // flipped, bytes cut off or put in) of a workbook, deflated as written by
  // libxlsxwriter and stored as put together by hand, for a fixed number of
  // cases from a fixed seed. Every case ends (no crash, no hang), and a
  // changed file is either refused or read as the whole one was: a change
  // to what a part holds never passes the part's check code.
  void fuzzedWorkbooks_data() {
    QTest::addColumn<bool>("stored");
    QTest::newRow("deflated (libxlsxwriter)") << false;
    QTest::newRow("stored (by hand)") << true;
  }
  void fuzzedWorkbooks() {
    QFETCH(bool, stored);
    QTemporaryDir dir;
    const QString good = dir.filePath(u"good.xlsx"_s);
    if (stored)
      QVERIFY(testsupport::writeZip(
          good,
          {{u"xl/workbook.xml"_s, testsupport::handWorkbook()},
           {u"xl/sharedStrings.xml"_s, "<sst><si><t>学籍号</t></si><si><t>张三</t></si></sst>"},
           {u"xl/worksheets/sheet1.xml"_s,
            testsupport::handSheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                                   "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c>"
                                   "<c r=\"B2\"><v>20240901</v></c></row>")}}));
    else
      QVERIFY(testsupport::writeXlsx(good, sampleRows()));
    sheet::Sheet whole;
    QString why;
    QVERIFY2(sheet::readFile(good, whole, &why), qPrintable(why));
    const QStringList expected = shown(whole);
    QFile in(good);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray original = in.readAll();
    QRandomGenerator random(20261221);
    const QString file = dir.filePath(u"fuzzed.xlsx"_s);
    int refused = 0;
    constexpr int kCases = 600;
    for (int i = 0; i < kCases; ++i) {
      const QByteArray bytes = testsupport::mutated(original, random, 4, 16);
      QFile out(file);
      QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
      out.write(bytes);
      out.close();
      sheet::Sheet s;
      QString error;
      if (sheet::readFile(file, s, &error)) {
        QVERIFY2(shown(s) == expected,
                 qPrintable(u"case %1: %2"_s.arg(i).arg(shown(s).join(u'/'))));
      } else {
        QVERIFY2(!error.isEmpty(), qPrintable(u"case %1"_s.arg(i)));
        QVERIFY(s.rows.isEmpty());
        ++refused;
      }
    }
    QVERIFY(refused > kCases / 2); // the changes reached the parts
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
      for (int c = 0; c < s.rows[r].width(); ++c)
        cells << s.rows[r].cell(c).text;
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
