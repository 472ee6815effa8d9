// The identity number of a registration (学生报名): an 18-character number
// is checked before saving, a wrong one asks once and is saved when the
// operator says so; the student file "增加学生档案" opens takes the birth
// date, sex and age a valid number gives.
#include "app/schoolmsDM.h"
#include "events/xsbm.h"
#include "platform/db/query.h"

#include "eventenv.h"

#include <QCheckBox>
#include <QDate>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using testsupport::EventEnv;
using testsupport::ListEnv;

namespace {

// Whole years from the birth date to today.
int yearsSince(const QDate &birth) {
  // The difference of the years is one too many until this year's birthday has come. Born
  // 2010-03-07, on 2026-03-06 the difference is 16, the sixteenth birthday is still ahead, and the
  // result is 15. For a birth on 29 February addYears() gives 28 February in a common year.
  const QDate today = QDate::currentDate();
  int years = today.year() - birth.year();
  if (today < birth.addYears(years))
    --years;
  return years;
}

} // namespace

// Saves one registration per case and then looks at three results: the texts shown, the stored
// registration and the student file opened with it. The cases differ in the identity number and in
// the answer to the question it raises.
class TestIdNumber : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void checkedBeforeSaving_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("question"); // empty: none asked
    QTest::addColumn<bool>("saveAnyway");  // the answer to it
    QTest::addColumn<QString>("stored");   // empty: nothing saved
    QTest::addColumn<QString>("file");     // sex|birth date of the new student file
    QTest::addColumn<QDate>("birth");      // gives the age; invalid: age 0
    const QString wrongCheck = u"身份证号码的校验位不对，仍然保存吗？"_s;
    const QDate boy(2010, 3, 7), girl(1998, 8, 15);
    // The first 17 digits have the weighted sum 135; 135 mod 11 is 3, which calls for the check
    // digit 9. Digits 7 to 14 give the birth date and the odd 17th digit gives 男.
    QTest::newRow("valid") << u"110105201003071239"_s << QString() << false
                           << u"110105201003071239"_s << u"男|2010-03-07"_s << boy;
    // The same number in full-width digits must be stored in plain ones and count as valid.
    QTest::newRow("valid, full width")
        << u"１１０１０５２０１００３０７１２３９"_s << QString() << false
        << u"110105201003071239"_s << u"男|2010-03-07"_s << boy;
    // Here the weighted sum is 299 and the remainder 2, which calls for X. The small x is accepted
    // and stored as a capital; the 17th digit 0 is even, hence 女.
    QTest::newRow("lower-case x") << u"44030619980815000x"_s << QString() << false
                                  << u"44030619980815000X"_s << u"女|1998-08-15"_s << girl;
    // One digit off the valid number. Saved on request, it is stored as typed, but the file takes
    // neither sex nor birth date from it.
    QTest::newRow("wrong check digit, saved") << u"110105201003071238"_s << wrongCheck << true
                                              << u"110105201003071238"_s << u"|"_s << QDate();
    QTest::newRow("wrong check digit, not saved")
        << u"110105201003071238"_s << wrongCheck << false << QString() << QString() << QDate();
    QTest::newRow("letter inside") << u"11010520100307A239"_s << wrongCheck << true
                                   << u"11010520100307A239"_s << u"|"_s << QDate();
    // 30 February does not exist. The check digit is right (sum 121, remainder 0, digit 1), so the
    // date is the sole thing to ask about.
    QTest::newRow("impossible date") << u"110105201002301231"_s
                                     << u"身份证号码中的出生日期不对，仍然保存吗？"_s << true
                                     << u"110105201002301231"_s << u"|"_s << QDate();
    // Other lengths are stored without a question and give the file no sex, birth date or age, as
    // in the next case.
    QTest::newRow("15 digits") << u"110105100307123"_s << QString() << false
                               << u"110105100307123"_s << u"|"_s << QDate();
    QTest::newRow("foreign paper") << u"E12345678"_s << QString() << false << u"E12345678"_s
                                   << u"|"_s << QDate();
  }
  void checkedBeforeSaving() {
    QFETCH(QString, typed);
    QFETCH(QString, question);
    QFETCH(bool, saveAnyway);
    QFETCH(QString, stored);
    QFETCH(QString, file);
    QFETCH(QDate, birth);
    EventEnv env;
    QVERIFY(env.begin());
    auto *e = app::window<TxsbmForm>();
    // The student file is opened just when this box is ticked, and the checks at the end need that
    // file.
    QVERIFY(e->CheckBox1->isChecked());
    env.open(u"学生报名"_s);
    // An answer is queued just for a case that expects a question. A question that comes
    // unexpectedly is caught by the comparison of the texts.
    if (!question.isEmpty())
      env.fixture.dialogs.answers.enqueue(saveAnyway ? dialogs::Answer::Yes : dialogs::Answer::No);
    env.fixture.dialogs.onModal = [&](QDialog *) {
      ListEnv::type(e, u"Edit1=甲"_s);
      ListEnv::type(e, u"Edit2="_s + typed);
      ListEnv::type(e, u"ComboBox1=高一(1)班"_s);
      e->BitBtn1Click();
      return 0;
    };
    env.browser->SpeedButton1Click();
    QStringList texts;
    if (!question.isEmpty())
      texts << question;
    if (!stored.isEmpty())
      texts << u"学生报名信息录入成功！"_s;
    QCOMPARE(env.fixture.dialogs.texts(), texts);
    // After a No neither the registration nor the student file may exist.
    if (stored.isEmpty()) {
      QCOMPARE(ListEnv::tableRows(u"学生报名"_s), QStringList());
      QCOMPARE(app::dm().listValues(u"select [姓名] from [学生档案]"_s), QStringList());
      return;
    }
    QCOMPARE(ListEnv::tableRows(u"学生报名"_s),
             QStringList{u"甲|"_s + stored + u"|高一(1)班|0|0"_s});
    // value(0) of an empty list is an empty string, so a missing file would also read as "|". The
    // age check below tells the two apart, since it demands exactly one row.
    QCOMPARE(app::dm().listValues(u"select [性别] from [学生档案]"_s).value(0) + u'|' +
                 app::dm().listValues(u"select [出生日期] from [学生档案]"_s).value(0),
             file);
    QCOMPARE(app::dm().listValues(u"select [年龄] from [学生档案]"_s),
             QStringList{QString::number(birth.isValid() ? yearsSince(birth) : 0)});
  }
};

SCHOOLMS_TEST(TestIdNumber)
#include "idnumber.moc"
