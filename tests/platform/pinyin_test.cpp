// Names found by pinyin: the reading of each character (surnames by their
// reading as a surname), the finds of full pinyin, initials and mixes, and
// the filter's "pinyin" condition on values and on stored cells, with the
// part a select can test itself.
#include "platform/db/filter.h"
#include "platform/text/pinyin.h"
#include "support/testsupport.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Checks pinyin from the bottom up: first the reading of a name, then a typed query against a
// name, then the filter condition that uses such matching. Each slot takes its rows from the
// function of the same name ending in _data. Where two routes give one answer, QString against
// UTF-8 and value against stored cell, the slots demand that they agree.
class TestPinyin : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void readings_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reading");
    QTest::newRow("common") << u"张三"_s << u"zhang san"_s;
    QTest::newRow("ü without its dots") << u"吕布"_s << u"lu bu"_s;
    QTest::newRow("曾 as a surname") << u"曾国藩"_s << u"zeng guo fan"_s;
    // Position decides: 曾 reads zeng at the head of a name but ceng after 李.
    QTest::newRow("曾 inside a name") << u"李曾"_s << u"li ceng"_s;
    QTest::newRow("单 as a surname") << u"单雄信"_s << u"shan xiong xin"_s;
    // Only the first character takes its surname reading; 仇 in second place is chou, not qiu.
    QTest::newRow("解 and 仇") << u"解仇"_s << u"xie chou"_s;
    QTest::newRow("朴") << u"朴槿惠"_s << u"piao jin hui"_s;
    QTest::newRow("查") << u"查良镛"_s << u"zha liang yong"_s;
    QTest::newRow("区") << u"区家明"_s << u"ou jia ming"_s;
    QTest::newRow("盖") << u"盖聂"_s << u"ge nie"_s;
    // 尉迟 has to be recognised as a pair, since 尉 by itself commonly reads wei.
    QTest::newRow("compound surname") << u"尉迟恭"_s << u"yu chi gong"_s;
    QTest::newRow("parts of a name") << u"阿依古丽·买买提"_s << u"a yi gu li mai mai ti"_s;
    // A character without a reading stands in the result as itself, so nothing of the name is
    // lost.
    QTest::newRow("no reading") << u"王𠀂"_s << u"wang 𠀂"_s;
  }
  void readings() {
    QFETCH(QString, name);
    QTEST(text::pinyinOf(name), "reading");
  }

  void finds_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    // True asks the typed text to cover the name from first to last character; false accepts a run
    // of characters anywhere in it.
    QTest::addColumn<bool>("whole");
    QTest::addColumn<bool>("found");
    const auto row = [](const char *tag, const QString &name, const QString &typed, bool whole,
                        bool found) { QTest::newRow(tag) << name << typed << whole << found; };
    row("full pinyin", u"张三"_s, u"zhangsan"_s, true, true);
    row("with a space", u"张三"_s, u"zhang san"_s, true, true);
    row("initials", u"张三"_s, u"zs"_s, true, true);
    row("a mix", u"张三"_s, u"zhangs"_s, true, true);
    row("capitals, full width", u"张三"_s, u"ＺＳ"_s, true, true);
    row("tones", u"张三"_s, u"zhāng sān"_s, true, true);
    row("characters and pinyin", u"张三"_s, u"张s"_s, true, true);
    row("part of the whole", u"张三"_s, u"zhang"_s, true, false);
    row("part, contained", u"张三丰"_s, u"sanf"_s, false, true);
    // "ang" is the tail of zhang. Even a partial match must start where a syllable starts.
    row("inside a syllable", u"张三"_s, u"ang"_s, false, false);
    row("another name", u"李四"_s, u"zs"_s, false, false);
    row("surname reading", u"曾国藩"_s, u"zgf"_s, true, true);
    // Matching is wider than pinyinOf, which gives only zeng for this surname.
    row("common reading too", u"曾国藩"_s, u"cengguofan"_s, true, true);
    row("compound surname", u"尉迟恭"_s, u"ycg"_s, true, true);
    row("lv for lü", u"吕布"_s, u"lvbu"_s, true, true);
    row("rare character by itself", u"王𠀂"_s, u"w𠀂"_s, true, true);
    row("rare character by no pinyin", u"王𠀂"_s, u"wz"_s, true, false);
    // Both the middle dot and the typed space are passed over: a-y-g-l, then m-m-t.
    row("over the middle dot", u"阿依古丽·买买提"_s, u"aygl mmt"_s, true, true);
    row("Latin name", u"Tom Lee"_s, u"toml"_s, false, true);
  }
  void finds() {
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(bool, whole);
    QTEST(text::pinyinMatches(name, text::pinyinQuery(typed), whole), "found");
    // The same read from UTF-8, as the engine holds names.
    QTEST(text::pinyinMatchesUtf8(name.toUtf8(), text::pinyinQuery(typed), whole), "found");
  }

  // Characters alone are containment and equality: the select tests them.
  void filterCondition_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QString>("where"); // what the select tests
    const QString contains = u"[姓名] like :filter1 escape '!'"_s;
    // 李张杉 is found through zhang shan in its middle. The empty last column means the select tests
    // nothing and the rows must be matched afterwards.
    QTest::newRow("initials, anywhere")
        << u"[姓名] pinyin '*zs*'"_s << QStringList{u"张三"_s, u"张三丰"_s, u"李张杉"_s} << QString();
    QTest::newRow("initials, the whole name")
        << u"[姓名] pinyin 'zs'"_s << QStringList{u"张三"_s} << QString();
    QTest::newRow("characters, anywhere")
        << u"[姓名] pinyin '*张三*'"_s << QStringList{u"张三"_s, u"张三丰"_s} << contains;
    QTest::newRow("characters, the whole name")
        << u"[姓名] pinyin '张三'"_s << QStringList{u"张三"_s} << u"[姓名]=:filter1"_s;
    QTest::newRow("Latin letters as they stand")
        << u"[姓名] pinyin '*LEE*'"_s << QStringList{u"Tom Lee"_s} << QString();
  }
  void filterCondition() {
    QFETCH(QString, filter);
    const db::Filter f = db::Filter::parse(filter);
    QCOMPARE(f.conditions().size(), 1);
    const db::Condition &c = f.conditions().first();
    QStringList found;
    for (const QString &name : {u"张三"_s, u"张三丰"_s, u"李张杉"_s, u"李四"_s, u"Tom Lee"_s}) {
      // The cell only points into this array, so the array must live until matchesStored has run.
      const QByteArray utf8 = name.toUtf8();
      db::Cell cell;
      cell.tag = db::TagText;
      cell.bytes = utf8.constData();
      cell.length = utf8.size();
      const int stored = db::Filter::matchesStored(c, db::FieldKind::Text, cell);
      const bool value = db::Filter::matches(c, name);
      // A negative result means the stored cell gave no decision; 1 or 0 must equal the answer for
      // the value.
      QVERIFY2(stored < 0 || (stored == 1) == value, qPrintable(name));
      if (value)
        found << name;
    }
    QTEST(found, "found");
    const db::PushedFilter pushed = db::pushFilter(f, {{u"姓名"_s, db::FieldKind::Text}});
    QTEST(pushed.where, "where");
  }
};

SCHOOLMS_TEST(TestPinyin)
#include "pinyin_test.moc"
