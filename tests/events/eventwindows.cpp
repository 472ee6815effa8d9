// The event records through their real windows: what the members share
// (required name, number filters, what an add empties and keeps, the success
// message, Modify copying every field back), the code/name look-ups both
// ways, and the query by criterion kind.
#include "app/schoolmsDM.h"
#include "browse/entrywindow.h"
#include "browse/querywindow.h"
#include "eventenv.h"
#include "events/lists.h"
#include "events/ygkq.h"
#include "platform/widgets/combobox.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using testsupport::ListEnv;

using testsupport::controlOf;
using testsupport::EventEnv;
using testsupport::shown;
using testsupport::valueOf;

// Runs the event lists' entry, browse and query windows against a database seeded by
// EventEnv::begin(). A test opens a list by its function name, puts a lambda in
// fixture.dialogs.onModal and presses a browser button; the lambda then plays the operator while
// the window is up. What it sees goes into local lists that are compared after the button call
// returns. The _data functions hold the cases, and stored or shown rows are compared as text with
// the cells joined by '|'.
class TestEventWindows : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The values of a case are streamed in the order of these columns, ten for a case. A new column
  // therefore needs a value at the same place in every case, including those that go through the
  // row lambda below.
  void family_data() {
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("name");      // the required field, if any
    QTest::addColumn<QString>("refusal");   // its message
    QTest::addColumn<QString>("success");   // empty: no message, the window closes
    QTest::addColumn<QStringList>("typed"); // every field
    QTest::addColumn<QStringList>("emptied");
    QTest::addColumn<QString>("number"); // a numeric field: "control|keys typed|text shown"
    QTest::addColumn<QString>("stored"); // the row of the next entry, a name "乙" alone
    QTest::addColumn<QStringList>("shownAfterAdd"); // defaults the next entry starts with
    const QString name = u"姓名不能为空！"_s;
    // Fills the first five columns for the lists whose required field is Edit2 and whose messages
    // follow the common pattern: table 任课 gives the success message "任课信息录入成功！". It returns the
    // QTestData by reference so that the caller goes on streaming the other five.
    const auto row = [&](const char *tag, const QString &function,
                         const QString &table) -> QTestData & {
      return QTest::newRow(tag) << function << table << u"Edit2"_s << name
                                << table + u"信息录入成功！"_s;
    };
    // The remark ends in an apostrophe, which has to come back unchanged from the database. Of the
    // eleven fields just the reason box ComboBox1 keeps its value after an add, so the second row
    // is an empty number, 乙, 辞职 and eight empty cells.
    row("staff changes", u"员工变动管理"_s, u"员工变动"_s)
        << QStringList{u"Edit1=T01"_s,
                       u"Edit2=甲"_s,
                       u"ComboBox1=辞职"_s,
                       u"DateEdit1=2024-03-01"_s,
                       u"Edit3=教务处"_s,
                       u"Edit4=总务处"_s,
                       u"DateEdit2=2024-03-02"_s,
                       u"DateEdit3=2024-03-03"_s,
                       u"Edit5=另谋"_s,
                       u"Edit6=无"_s,
                       u"Edit7=注'"_s}
        << QStringList{u"Edit1"_s, u"Edit2"_s, u"Edit3"_s,     u"Edit4"_s,     u"Edit5"_s,
                       u"Edit6"_s, u"Edit7"_s, u"DateEdit1"_s, u"DateEdit2"_s, u"DateEdit3"_s}
        << QString() << u"|乙|辞职||||||||"_s << QStringList{};
    // Nineteen controls in all: the twelve here and the seven dates added by the loop below. The
    // three class boxes and texts use two different classes so that swapped fields show up when
    // Modify copies them back.
    QStringList studentChange = {
        u"Edit1=S01"_s,          u"Edit2=甲"_s,        u"ComboBox1=高一(2)班"_s,
        u"ComboBox2=班级调动"_s, u"Edit3=高一(2)班"_s, u"Edit4=高一(1)班"_s,
        u"Edit5=病"_s,           u"Edit6=休"_s,        u"ComboBox3=高一(1)班"_s,
        u"Edit7=迁"_s,           u"Edit8=一中"_s,      u"Edit9=退"_s};
    QStringList emptiedStudent;
    // All nine edits are emptied by an add, as are the seven dates; the combo boxes are left out
    // of the list because they keep their choice.
    for (int i = 1; i <= 9; ++i)
      emptiedStudent << u"Edit%1"_s.arg(i);
    // arg() replaces both %1 marks, so the control's number is also the day: i = 3 gives
    // "DateEdit3=2024-04-03". Seven different dates make a mix-up between two date fields visible.
    for (int i = 1; i <= 7; ++i) {
      studentChange << u"DateEdit%1=2024-04-0%1"_s.arg(i);
      emptiedStudent << u"DateEdit%1"_s.arg(i);
    }
    // The stored row keeps the three combo box values at cells 3, 4 and 14, with the other cells
    // after the name empty.
    row("student changes", u"学生变动管理"_s, u"学生变动"_s)
        << studentChange << emptiedStudent << QString()
        << u"|乙|高一(2)班|班级调动||||||||||高一(1)班|||||"_s << QStringList{};
    // Here an add empties just the number and the name, so a second person can be entered with the
    // same department, date, type, days and remark. That is why the second row repeats everything
    // but the first cell and the name. Typing "1x2" into Edit4 must leave "12".
    row("staff attendance", u"员工考勤管理"_s, u"员工考勤"_s)
        << QStringList{u"Edit1=T01"_s,
                       u"Edit2=甲"_s,
                       u"Edit3=02"_s,
                       u"ComboBox1=总务处"_s,
                       u"DateEdit1=2024-05-06"_s,
                       u"ComboBox2=事假"_s,
                       u"Edit4=3"_s,
                       u"Edit5=半天'"_s}
        << QStringList{u"Edit1"_s, u"Edit2"_s} << u"Edit4|1x2|12"_s
        << u"|乙|02|总务处|2024-05-06|事假|3|半天'"_s << QStringList{};
    row("student attendance", u"学生考勤管理"_s, u"学生考勤"_s)
        << QStringList{u"Edit1=S01"_s,           u"Edit2=甲"_s,
                       u"ComboBox1=高一(1)班"_s, u"DateEdit1=2024-05-06"_s,
                       u"ComboBox2=病假"_s,      u"Edit3=2"_s,
                       u"Edit4=发烧"_s}
        << QStringList{u"Edit1"_s, u"Edit2"_s} << u"Edit3|1x2|12"_s
        << u"|乙|高一(1)班|2024-05-06|病假|2|发烧"_s << QStringList{};
    // The score accepts a leading minus and a decimal point but drops the letter: "-1x2.5" leaves
    // "-12.5". The typed "-5.50" is expected in two forms, as "-5.5" in the row text and as
    // "-5.50" again in the field when Modify opens.
    row("staff training", u"员工培训"_s, u"员工培训"_s)
        << QStringList{u"Edit1=T01"_s,
                       u"Edit2=甲"_s,
                       u"DateEdit1=2024-03-01"_s,
                       u"DateEdit2=2024-03-05"_s,
                       u"Edit3=班主任培训"_s,
                       u"Edit4=市教育局"_s,
                       u"DateEdit3=2024-03-06"_s,
                       u"Edit5=笔试"_s,
                       u"Edit6=-5.50"_s}
        << QStringList{u"Edit1"_s, u"Edit2"_s} << u"Edit6|-1x2.5|-12.5"_s
        << u"|乙|2024-03-01|2024-03-05|班主任培训|市教育局|2024-03-06|笔试|-5.5"_s << QStringList{};
    // The list is built apart because this member empties its eight edits and its date, and keeps
    // just the class and the blood type.
    QStringList emptiedCheck;
    for (int i = 1; i <= 8; ++i)
      emptiedCheck << u"Edit%1"_s.arg(i);
    emptiedCheck << u"DateEdit1"_s;
    // Measurements left empty are stored as 0, not as empty cells, so the second row has zeros
    // around AB while its date and two texts stay empty. In "1-x7.5" both the minus after a digit
    // and the letter are dropped, which leaves "17.5".
    row("medical checks", u"学生体检"_s, u"学生体检"_s)
        << QStringList{u"Edit1=S01"_s,           u"Edit2=甲"_s,
                       u"ComboBox1=高一(1)班"_s, u"DateEdit1=2024-09-01"_s,
                       u"Edit3=170.50"_s,        u"Edit4=60.25"_s,
                       u"ComboBox2=AB"_s,        u"Edit5=4.80"_s,
                       u"Edit6=5.10"_s,          u"Edit7=无"_s,
                       u"Edit8=复查"_s}
        << emptiedCheck << u"Edit3|1-x7.5|17.5"_s << u"|乙|高一(1)班||0|0|AB|0|0||"_s
        << QStringList{};
    // The class and the course stay with both their number and their name, so the next teacher can
    // be given the same lesson; the remark in Edit5 is emptied with the person.
    row("teaching assignments", u"任课管理"_s, u"任课"_s)
        << QStringList{u"Edit1=T01"_s,           u"Edit2=甲"_s, u"Edit3=G1"_s,
                       u"ComboBox1=高一(1)班"_s, u"Edit4=K2"_s, u"ComboBox2=数学"_s,
                       u"Edit5=主讲"_s}
        << QStringList{u"Edit1"_s, u"Edit2"_s, u"Edit5"_s} << QString()
        << u"|乙|G1|高一(1)班|K2|数学|"_s << QStringList{};
    // Date and type are carried to the next entry while the reason and the remark are emptied. The
    // student rewards below follow the same rule and carry the class as well.
    row("staff rewards", u"员工奖惩管理"_s, u"员工奖惩"_s)
        << QStringList{u"Edit1=T01"_s,      u"Edit2=甲"_s,   u"DateEdit1=2024-06-01"_s,
                       u"ComboBox1=记过"_s, u"Edit3=迟到"_s, u"Edit4=注"_s}
        << QStringList{u"Edit1"_s, u"Edit2"_s, u"Edit3"_s, u"Edit4"_s} << QString()
        << u"|乙|2024-06-01|记过||"_s << QStringList{};
    row("student rewards", u"学生奖惩管理"_s, u"学生奖惩"_s)
        << QStringList{u"Edit1=S01"_s,
                       u"Edit2=甲"_s,
                       u"ComboBox1=高一(2)班"_s,
                       u"DateEdit1=2024-06-02"_s,
                       u"ComboBox2=开除"_s,
                       u"Edit3=斗殴"_s,
                       u"Edit4=注"_s}
        << QStringList{u"Edit1"_s, u"Edit2"_s, u"Edit3"_s, u"Edit4"_s} << QString()
        << u"|乙|高一(2)班|2024-06-02|开除||"_s << QStringList{};
    // Built without the row lambda, since the required field is Edit1 and both messages differ
    // from the common pattern. The identity number must be a valid one, or a question would join
    // the expected messages: the weighted sum of its first 17 digits is 91, 91 mod 11 is 3, and
    // remainder 3 calls for the check digit 9. The next entry has no number, which is accepted.
    QTest::newRow("registrations")
        << u"学生报名"_s << u"学生报名"_s << u"Edit1"_s << u"学生姓名不能为空！"_s
        << u"学生报名信息录入成功！"_s
        << QStringList{u"Edit1=甲"_s, u"Edit2=350100200001010019"_s, u"ComboBox1=高一(1)班"_s,
                       u"Edit3=1200.50"_s, u"Edit4=-50.25"_s}
        << QStringList{u"Edit1"_s, u"Edit2"_s} << u"Edit4|-1x2.5|-12.5"_s
        << u"乙||高一(1)班|1200.5|-50.25"_s << QStringList{};
    // One expense per opening: the next one starts with today's date and no
    // amounts, and is stored with zeros.
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    // This list also has a default: the date of a new entry. A date other than today's shows that
    // the next opening starts from the default and not from the last value typed.
    QStringList expense = {u"DateEdit1=2030-01-02"_s};
    QStringList amounts;
    // Ten different amounts that include both signs: i = 1 gives "-20.50", i = 2 "-10.25", i = 3
    // "0.50" and i = 10 "70.125". Modify has to show them exactly as typed, so the third decimal
    // of Edit10 must survive.
    for (int i = 1; i <= 10; ++i) {
      expense << u"Edit%1=%2.%3"_s.arg(i)
                     .arg(i * 10 - 30)
                     .arg(i == 10 ? u"125"_s
                          : i % 2 ? u"50"_s
                                  : u"25"_s);
      amounts << u"Edit%1"_s.arg(i);
    }
    // The empty name, refusal and success send family() down its other path: no refusal is tried,
    // no message is expected, and the second entry needs a second opening.
    QTest::newRow("expenses") << u"支出费用"_s << u"支出费用"_s << QString() << QString()
                              << QString() << expense << amounts << u"Edit1|-1x2.5|-12.5"_s
                              << today + u"|0|0|0|0|0|0|0|0|0|0"_s
                              << QStringList{u"DateEdit1="_s + today};
  }
  // An empty name is refused with nothing written; a full entry is stored;
  // after the add only the member's emptied fields are blank, so the next
  // entry of a name alone carries the rest; Modify shows every field again.
  void family() {
    QFETCH(QString, function);
    QFETCH(QString, table);
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    QFETCH(QString, success);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, emptied);
    QFETCH(QString, number);
    QFETCH(QString, stored);
    QFETCH(QStringList, shownAfterAdd);
    EventEnv env;
    QVERIFY(env.begin());
    browse::ListTable *list = ListEnv::list(function);
    QVERIFY(list);
    browse::EntryWindow *e = list->entry();
    env.open(function);
    QCOMPARE(env.browser->windowTitle(), function);
    // An empty success message marks a member whose window closes after the save. The flag decides
    // where the second entry is made and which messages are expected.
    const bool closes = success.isEmpty();
    // The assignment for the second entry, such as "Edit2=乙". It stays empty for a list without a
    // required name, whose second entry is then saved with its defaults untouched.
    const QString next = name.isEmpty() ? QString() : name + u"=乙"_s;
    // Holds the filtered text of the number field first, if the case has one, and then the text of
    // every typed control after the first save. The expected list further down is built in the
    // same order.
    QStringList afterAdd;
    // Reads all the controls before it types the name, so that what the add left behind is
    // recorded and not the new entry. The save that follows writes the second row.
    const auto nextEntry = [&] {
      for (const QString &t : typed)
        afterAdd << shown(e, controlOf(t));
      if (!next.isEmpty())
        ListEnv::type(e, next);
      e->BitBtn1Click();
    };
    env.fixture.dialogs.onModal = [&](QDialog *) {
      // One other field is filled and the name gets nothing but blanks, so the missing name is the
      // sole reason to refuse. The steps after it go on in the same window, and the row count at
      // the end shows that this press wrote nothing.
      if (!name.isEmpty()) {
        ListEnv::type(e, (name == u"Edit1"_s ? u"Edit2=X"_s : u"Edit1=X"_s));
        ListEnv::type(e, name + u"=  "_s);
        e->BitBtn1Click();
      }
      // Real key events are needed here: QLineEdit::setText() does not pass through a validator,
      // while typed keys do. The field is also among the typed assignments, so the next loop
      // overwrites this trial value before the save.
      if (!number.isEmpty()) {
        QLineEdit *n = e->edit(number.section(u'|', 0, 0));
        n->clear();
        QTest::keyClicks(n, number.section(u'|', 1, 1));
        afterAdd << n->text();
      }
      for (const QString &t : typed)
        ListEnv::type(e, t);
      e->BitBtn1Click();
      // A window that stays open takes its second entry at once, within the same opening.
      if (!closes)
        nextEntry();
      return 0;
    };
    env.browser->SpeedButton1Click();
    // The handler has to be replaced before the button is pressed again, or the whole first script
    // would run a second time.
    if (closes) {
      // The window closed after the save: the next entry is a new opening.
      env.fixture.dialogs.onModal = [&](QDialog *) {
        nextEntry();
        return 0;
      };
      env.browser->SpeedButton1Click();
    }
    // The messages in order of appearance: the refusal if there is a required name, then one
    // success for each of the two saves. For expenses the list is empty, so any message at all
    // fails the case.
    QStringList messages;
    if (!name.isEmpty())
      messages << refusal;
    if (!closes)
      messages << success << success;
    QCOMPARE(env.fixture.dialogs.texts(), messages);
    QStringList expected;
    if (!number.isEmpty())
      expected << number.section(u'|', 2, 2);
    // A control is expected blank if the add empties it and with its typed value otherwise; a
    // default from shownAfterAdd overrides both. For expenses DateEdit1 was typed as 2030-01-02
    // but today's date is expected.
    for (const QString &t : typed) {
      QString value = emptied.contains(controlOf(t)) ? QString() : valueOf(t);
      for (const QString &d : shownAfterAdd)
        if (controlOf(d) == controlOf(t))
          value = valueOf(d);
      expected << value;
    }
    QCOMPARE(afterAdd, expected);
    // The values as typed, in the order of the typed list, for the comparison with what Modify
    // shows.
    QStringList full;
    for (const QString &t : typed)
      full << valueOf(t);
    // Two rows mean that the refused attempt left none behind. The second is compared as text
    // here; the contents of the first are checked through Modify below.
    const QStringList rows = ListEnv::tableRows(table);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1], stored);
    // (The expense of 2030 is the newest: first in its list as well.)
    QCOMPARE(env.shownRows(), rows);
    // Modify of the first row: every field shows its stored value.
    env.open(function);
    QStringList copied;
    env.fixture.dialogs.onModal = [&](QDialog *) {
      for (const QString &t : typed)
        copied << shown(e, controlOf(t));
      e->BitBtn2Click();
      return 0;
    };
    env.browser->SpeedButton2Click();
    // Shows that SpeedButton2 opened the same window for a change and not for another add.
    QVERIFY(!e->addMode);
    // Covers every field at once, with the apostrophes, negative amounts and trailing zeros of the
    // typed values.
    QCOMPARE(copied, full);
  }

  // Leaving a number chooses its name; a number that matches nothing leaves
  // no name chosen, and a save with such a number asks first; choosing a
  // name brings the number of the first master row of that name. Departments of staff
  // attendance, classes and courses of teaching assignments.
  void lookUpBothWays_data() {
    // The seen column takes three readings: the name found for the typed number, then
    // "name/number" after leaving an unknown number, then the number brought by choosing a name.
    // The test reads it through QTEST and so does not fetch it.
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed"); // a number, in blanks
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<QString>("stored");
    // 01 and 03 are both 教务处, so choosing that name must bring 01, the first of them. The stored
    // row pairs 99 with 教务处, because the unknown number is put back after the name was chosen and
    // the save is confirmed.
    QTest::newRow("department") << u"员工考勤管理"_s << u"Edit3"_s << u"ComboBox1"_s << u" 02 "_s
                                << QStringList{u"总务处"_s, u"/99"_s, u"01"_s}
                                << u"|甲|99|教务处|||0|"_s;
    QTest::newRow("class") << u"任课管理"_s << u"Edit3"_s << u"ComboBox1"_s << u" G2 "_s
                           << QStringList{u"高一(2)班"_s, u"/99"_s, u"G1"_s}
                           << u"|甲|99|高一(1)班|||"_s;
    // K1 and K3 share the name 语文 and K1 is expected. The class cells stay empty in the stored
    // row, which shows that the course pair works without touching the class pair of the same
    // window.
    QTest::newRow("course") << u"任课管理"_s << u"Edit4"_s << u"ComboBox2"_s << u" K2 "_s
                            << QStringList{u"数学"_s, u"/99"_s, u"K1"_s} << u"|甲|||99|语文|"_s;
  }
  void lookUpBothWays() {
    QFETCH(QString, function);
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    EventEnv env;
    QVERIFY(env.begin());
    // A second class of the first class's name.
    env.exec(u"insert into [班级] ([班级编号],[班级名称]) values('G3','高一(1)班')"_s);
    env.open(function);
    browse::EntryWindow *e = ListEnv::list(function)->entry();
    QStringList seen;
    env.fixture.dialogs.onModal = [&](QDialog *) {
      // The look-up hangs on leaving the field, and Qt moves the keyboard focus just within an
      // active window. So the window is really shown and activated first; if that fails, the
      // lambda returns early and the empty seen list fails the case.
      e->show();
      QApplication::setActiveWindow(e);
      if (!QTest::qWaitForWindowActive(e))
        return 0;
      QLineEdit *numberEdit = e->edit(number);
      widgets::ComboBox *nameList = e->combo(name);
      numberEdit->setFocus();
      // The number is typed with a blank on either side, so " 02 " has to find 02. Moving the
      // focus to the name box is what leaves the field.
      QTest::keyClicks(numberEdit, typed);
      nameList->setFocus();
      seen << (nameList->currentText());
      // The text is set while the focus is elsewhere, so the field is entered and left once more
      // to start the look-up. The expected "/99" says that the name choice was cleared and the
      // number kept.
      numberEdit->setText(u"99"_s);
      numberEdit->setFocus();
      e->edit(u"Edit5"_s)->setFocus();
      seen << (nameList->currentText() + u'/' + numberEdit->text());
      nameList->setFocus();
      // With no name chosen, Down picks the first entry of the list, and that choice fills the
      // number.
      QTest::keyClick(nameList, Qt::Key_Down);
      seen << (numberEdit->text());
      // Sets the unknown number again beside the name just chosen. The focus is not moved through
      // the number field this time, and the stored row shows the name still there at the save.
      numberEdit->setText(u"99"_s);
      ListEnv::type(e, u"Edit2=甲"_s);
      e->BitBtn1Click();
      e->hide();
      return 0;
    };
    env.browser->SpeedButton1Click();
    QTEST(seen, "seen");
    browse::ListTable *list = ListEnv::list(function);
    // The question takes the column name from the list's own field description and the success
    // text from the list, so the test follows both. Two texts in this order mean that the question
    // came before the save.
    QCOMPARE(env.fixture.dialogs.texts(),
             (QStringList{list->fieldFor(number)->column + u"“99”找不到对应的记录，仍要保存吗？"_s,
                          list->message()}));
    QCOMPARE(ListEnv::tableRows(ListEnv::list(function)->table.name), QStringList{stored});
  }

  void query_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("names");
    const QStringList all = {u"张三"_s, u"张三丰"_s, u"李四"_s, u"O'Neil"_s};
    QTest::newRow("nothing ticked") << QStringList{} << all;
    QTest::newRow("free text fuzzy")
        << QStringList{u"Edit2=张三"_s} << QStringList{u"张三"_s, u"张三丰"_s};
    // CheckBox8 on with CheckBox7 off turns the name criterion from "contains" to "equals", so 张三丰
    // drops out.
    QTest::newRow("free text strict")
        << QStringList{u"Edit2=张三"_s, u"CheckBox8=on"_s, u"CheckBox7=off"_s}
        << QStringList{u"张三"_s};
    // The apostrophe stands inside the search text: "'N" is part of O'Neil and must be found
    // without breaking the statement.
    QTest::newRow("quote") << QStringList{u"Edit2='N"_s} << QStringList{u"O'Neil"_s};
    // A class is compared as a whole here: "高一" is part of two stored classes but equals neither,
    // so no row is found.
    QTest::newRow("exact class despite fuzzy") << QStringList{u"ComboBox1=高一"_s} << QStringList{};
    QTest::newRow("class typed, not in the list")
        << QStringList{u"ComboBox1=初三(9)班"_s} << QStringList{u"O'Neil"_s};
    QTest::newRow("type") << QStringList{u"ComboBox2=病假"_s} << QStringList{u"张三"_s, u"李四"_s};
    // The day itself counts, so 张三丰 of 2024-03-02 is included. O'Neil has no date and is left out,
    // both here and in the next case.
    QTest::newRow("from date") << QStringList{u"DateEdit1=2024-03-02"_s}
                               << QStringList{u"张三丰"_s, u"李四"_s};
    QTest::newRow("to date, inclusive")
        << QStringList{u"DateEdit2=2024-03-02"_s} << QStringList{u"张三"_s, u"张三丰"_s};
    // All criteria must hold together: 张三 is too early, 李四 falls after the end and is in another
    // class, and 张三丰 remains.
    QTest::newRow("both halves and a class")
        << QStringList{u"DateEdit1=2024-03-02"_s, u"DateEdit2=2024-03-31"_s,
                       u"ComboBox1=高一(1)班"_s}
        << QStringList{u"张三丰"_s};
  }
  void query() {
    QFETCH(QStringList, typed);
    EventEnv env;
    QVERIFY(env.begin());
    // Four rows chosen so that the criteria tell them apart: two names where one begins the other,
    // a type shared by two, and a last row with an apostrophe, a class outside the class table, no
    // date and no type.
    env.exec(u"insert into [学生考勤] ([学籍号],[姓名],[所在班级],[日期],[考勤类型],[天(节)数]) "
             u"values('S1','张三','高一(1)班','2024-03-01','病假',1),"
             u"('S2','张三丰','高一(1)班','2024-03-02','事假',1),"
             u"('S3','李四','高一(2)班','2024-04-01','病假',2),"
             u"('S4','O''Neil','初三(9)班',NULL,'',0)"_s);
    env.query(u"学生考勤管理"_s, typed);
    QStringList names;
    // The name is the second cell of a row, index 1 after the student number. The names are
    // compared as a list, so their order counts too.
    for (const QString &row : env.shownRows())
      names << row.section(u'|', 1, 1);
    QTEST(names, "names");
  }

  // A class typed key by key into a query's class box is searched as typed
  // (fuzzy or strict as ticked), never completed from the list; the list
  // still drops down with every class, the typed text staying.
  void typedClassIsSearchedAsTyped_data() {
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("names");
    // 丙's class 初三 is not in the class table but contains 初, so it is found with the other two.
    QTest::newRow("registrations, fuzzy")
        << u"学生报名"_s << u"初"_s << QStringList{u"甲"_s, u"乙"_s, u"丙"_s};
    // The class 初二(1)班 exists and 甲 is in it. Had the typed 初二 been completed from the list, 甲
    // would be found; the empty result shows that the search used the text as typed.
    QTest::newRow("student changes, exact") << u"学生变动管理"_s << u"初二"_s << QStringList{};
  }
  void typedClassIsSearchedAsTyped() {
    QFETCH(QString, function);
    QFETCH(QString, keys);
    EventEnv env;
    QVERIFY(env.begin());
    env.exec(u"insert into [班级] ([班级编号],[班级名称]) values('C1','初一(1)班'),"
             u"('C2','初二(1)班')"_s);
    env.exec(u"insert into [学生报名] ([姓名],[班级]) values('甲','初一(1)班'),('乙','初二(1)班'),"
             u"('丙','初三'),('戊','高一(1)班')"_s);
    env.exec(u"insert into [学生变动] ([学籍号],[姓名],[班级名称]) values"
             u"('S1','甲','初二(1)班'),('S2','戊','高一(1)班')"_s);
    browse::QueryWindow *q = ListEnv::list(function)->query();
    env.open(function);
    QStringList typed;
    env.fixture.dialogs.onModal = [&](QDialog *) {
      // On screen with the focus in the box, where a completer works.
      q->show();
      auto *box = q->findChild<widgets::ComboBox *>(u"ComboBox1"_s);
      q->activateWindow();
      box->setFocus();
      // Whether the focus arrived is recorded as "1" or "0" and compared with the rest, so a run
      // without focus fails instead of passing with nothing tested.
      typed << QString::number(QTest::qWaitFor([box] { return box->lineEdit()->hasFocus(); }));
      // The list dropped down once, then the class typed.
      box->showPopup();
      box->hidePopup();
      // The characters have no key of their own, so each is sent as an unknown key that carries
      // its text, straight to the box's line edit.
      for (QChar key : keys) // as an input method hands them over
        QTest::sendKeyEvent(QTest::Click, box->lineEdit(), Qt::Key_unknown, QString(key),
                            Qt::NoModifier);
      typed << box->currentText();
      // Dropping the list again must neither filter it nor replace the text, so the count and the
      // text are both taken while it is down.
      box->showPopup();
      typed << QString::number(box->count()) << box->currentText();
      box->hidePopup();
      q->findChild<QPushButton *>(u"BitBtn1"_s)->click();
      q->hide();
      return 0;
    };
    env.browser->SpeedButton4Click();
    // The expected count comes from the class table itself: two classes from begin() and two added
    // here make four.
    const int classes = int(app::dm().listValues(u"select [班级名称] from [班级]"_s).size());
    QCOMPARE(typed, (QStringList{u"1"_s, keys, QString::number(classes), keys}));
    QStringList names;
    // Registrations start with the name, while student changes have the student number before it,
    // so the cell to read is 0 or 1.
    const int name = function == u"学生报名"_s ? 0 : 1;
    for (const QString &row : env.shownRows())
      names << row.section(u'|', name, name);
    QTEST(names, "names");
  }

  // No query window of any list completes what is typed into its boxes,
  // whichever list the box drops down.
  void noQueryBoxCompletes() {
    EventEnv env;
    QVERIFY(env.begin());
    QStringList editable, completing;
    // Walks the lists the main window knows and passes over one that has no query window. Each
    // editable box is noted as "function/box", so a failure names the boxes concerned.
    for (browse::ListTable *l : app::window<TbjdjForm>()->lists())
      if (browse::QueryWindow *q = l->query())
        for (const QComboBox *box : q->findChildren<QComboBox *>())
          if (box->isEditable()) {
            editable << l->function + u'/' + box->objectName();
            // Qt gives an editable QComboBox a completer of its own by default, so having none
            // takes a deliberate step for every such box.
            if (box->completer())
              completing << editable.last();
          }
    // Guards against an empty success: if the walk found no editable boxes, the comparison below
    // would pass without having looked at anything.
    QVERIFY2(editable.size() > 10, qPrintable(editable.join(u' ')));
    QCOMPARE(completing, QStringList{});
  }
};
SCHOOLMS_TEST(TestEventWindows)
#include "eventwindows.moc"
