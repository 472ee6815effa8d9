// The two parsers that read text from outside, the filter parser (filters
// built from what operators type) and the connection-text parser (a password
// and a path from the configuration), over a fixed budget of random inputs
// with a fixed seed: no input crashes or hangs them; a malformed filter is
// refused with db::Error; what the system builds by quoting comes back
// exactly, whatever characters it holds.
#include "platform/db/connection.h"
#include "platform/db/filter.h"
#include "support/testsupport.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

constexpr int kBudget = 20000; // inputs per property

// Characters the grammars give meaning to, some that look like them, and
// ordinary text.
const QString kAlphabet = QStringLiteral(u"[]'\"=;<>*%_ \t\n\\andlikeAND LIKE0123456789.-+班级名称"
                                         u"Data Source=Password\u0000\u00a0\u3000\U0001F600");

// Whole characters (a character outside the basic plane is two code units).
QString randomText(QRandomGenerator &rng, int maxLength) {
  static const QList<uint> characters = kAlphabet.toUcs4();
  const int n = int(rng.bounded(maxLength + 1));
  QString s;
  for (int i = 0; i < n; ++i) {
    const char32_t c = characters[int(rng.bounded(characters.size()))];
    s += QString::fromUcs4(&c, 1);
  }
  return s;
}

// A random sequence of the filter grammar's tokens and random text.
QString randomFilter(QRandomGenerator &rng) {
  static const QStringList tokens{
      QStringLiteral("[班级名称]"), QStringLiteral("[c]"),    QStringLiteral("col"),
      QStringLiteral("="),          QStringLiteral("<>"),     QStringLiteral(">="),
      QStringLiteral("<"),          QStringLiteral(" like "), QStringLiteral(" and "),
      QStringLiteral("'"),          QStringLiteral("''"),     QStringLiteral("'*x*'"),
      QStringLiteral("12.5"),       QStringLiteral("-3"),     QStringLiteral("["),
      QStringLiteral("]")};
  QString s;
  const int n = int(rng.bounded(12));
  for (int i = 0; i < n; ++i)
    s += rng.bounded(4) == 0 ? randomText(rng, 4) : tokens[int(rng.bounded(tokens.size()))];
  return s;
}

} // namespace

class RandomInputTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void filterParserNeverCrashes() {
    QRandomGenerator rng(20261221);
    int parsed = 0, refused = 0;
    for (int i = 0; i < kBudget; ++i) {
      const QString text = i % 2 ? randomFilter(rng) : randomText(rng, 40);
      try {
        const db::Filter f = db::Filter::parse(text);
        for (const db::Condition &c : f.conditions()) {
          QVERIFY2(!c.column.isEmpty(), qPrintable(text));
          db::Filter::matches(c, QVariant(c.literal));
        }
        ++parsed;
      } catch (const db::Error &e) {
        QVERIFY(!e.message().isEmpty());
        ++refused;
      }
    }
    // The budget reached both sides of the grammar.
    QVERIFY(parsed > kBudget / 50);
    QVERIFY(refused > kBudget / 50);
  }

  void quotedValuesComeBackExactly() {
    QRandomGenerator rng(7);
    for (int i = 0; i < kBudget; ++i) {
      const QString a = randomText(rng, 12), b = randomText(rng, 12);
      const QString text = QStringLiteral("[班级名称]=") + db::quoteLiteral(a) +
                           QStringLiteral(" and [备注] like ") + db::quoteLiteral(u'*' + b + u'*');
      const db::Filter f = db::Filter::parse(text);
      QCOMPARE(f.conditions().size(), 2);
      QCOMPARE(f.conditions()[0].literal, a);
      QCOMPARE(f.conditions()[0].op, db::Condition::Op::Equal);
      QCOMPARE(f.conditions()[1].literal, u'*' + b + u'*');
      // Containment is literal: the value is found inside any text around it.
      if (!b.contains(u'*'))
        QVERIFY2(db::Filter::likeMatch(u'*' + b + u'*', a + b + a), qPrintable(text));
    }
  }

  void connectionTextRoundTrips() {
    QRandomGenerator rng(99);
    for (int i = 0; i < kBudget; ++i) {
      const QString password = randomText(rng, 16), path = randomText(rng, 24);
      const db::ConnectionText t =
          db::ConnectionText::parse(db::ConnectionText::build(path, password));
      QCOMPARE(t.password, password);
      QCOMPARE(t.dataSource, path);
      // Any text at all is read without failing.
      db::ConnectionText::parse(randomText(rng, 60));
    }
  }
};

SCHOOLMS_TEST(RandomInputTest)
#include "randominput_test.moc"
