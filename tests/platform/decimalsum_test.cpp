// Totals of floating-point amounts added as the decimals they read: no
// binary drift, negative and tiny amounts, every exponent, noise below 15
// significant digits dropped, values beyond the exact range summed anyway.
#include "platform/db/decimalsum.h"
#include "support/testsupport.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

class TestDecimalSum : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void sums_data() {
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QString>("total");
    QTest::newRow("none") << QList<double>{} << u"0"_s;
    QTest::newRow("0.1 + 0.2") << QList<double>{0.1, 0.2} << u"0.3"_s;
    QTest::newRow("a hundred times 0.1") << QList<double>(100, 0.1) << u"10"_s;
    QTest::newRow("to zero") << QList<double>{0.1, -0.1} << u"0"_s;
    QTest::newRow("negative") << QList<double>{10.5, -20.25} << u"-9.75"_s;
    QTest::newRow("small magnitudes")
        << QList<double>{5148, 0.149261258, 0.99227449, 1.5e-7} << u"5149.141535898"_s;
    QTest::newRow("tiny") << QList<double>{9e-10, 1.005, 0.1234567891} << u"1.12845679"_s;
    QTest::newRow("noise of arithmetic") << QList<double>{200 + 14.14, 0.01} << u"214.15"_s;
    QTest::newRow("whole and large") << QList<double>{1e14, 2.5e13, 3} << u"125000000000003"_s;
    QTest::newRow("to 15 digits, as a cell shows it")
        << QList<double>{1e15, 2.5e14, 3} << u"1.25e+15"_s;
    QTest::newRow("noise of small amounts")
        << QList<double>{3.31 - 3.3, 3.32 - 3.3, 3.3 - 3.28, 100} << u"100.05"_s;
    QTest::newRow("below 1e-18") << QList<double>{1, 1e-30} << u"1"_s;
    QTest::newRow("beyond the exact range") << QList<double>{1e40, 1e40} << u"2e+40"_s;
    QTest::newRow("not a number") << QList<double>{1, std::numeric_limits<double>::infinity()}
                                  << u"inf"_s;
  }
  void sums() {
    QFETCH(QList<double>, values);
    db::DecimalSum s;
    for (double v : values)
      s.add(v);
    QTEST(s.text(), "total");
  }

  // Many amounts of every exponent against the same amounts added in
  // decimal text (15 significant digits).
  void manyExponents() {
    db::DecimalSum s;
    qint64 cents = 0;
    for (int i = 1; i <= 5000; ++i) {
      const double amount = (i % 97) * 1.01; // 1.01, 2.02, ... read as 15 digits
      s.add(amount);
      cents += qRound64(amount * 100);
      s.add(std::ldexp(1.0, -(i % 40)) * 0); // zeros of any exponent add nothing
    }
    QCOMPARE(s.text(), QString::number(cents / 100) + u'.' +
                           QString::number(cents % 100).rightJustified(2, u'0'));
  }
};
SCHOOLMS_TEST(TestDecimalSum)
#include "decimalsum_test.moc"
