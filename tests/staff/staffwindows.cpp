// The staff file through its real windows: the department look-up both ways,
// saving (required name, whole-number age, NULL dates, quotes), what an add
// keeps, Modify, and the thirty-criterion query.
#include "app/schoolmsDM.h"
#include "browse/entrywindow.h"
#include "browse/querywindow.h"
#include "platform/db/query.h"
#include "platform/ime/ime.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/dateedit.h"
#include "staff/lists.h"
#include "staff/ygda.h"
#include "staff/ygdacx.h"
#include "support/listenv.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using testsupport::ListEnv;

namespace {

// The name under which the tests open the staff list, which is also the title expected on the
// browse window.
const QString kFunction = u"员工档案基本信息"_s;

// Adds to ListEnv the two staff windows and the look-up rows their lists need. A test declares one
// and calls begin() inside QVERIFY before anything else: until then entry and query are null.
struct StaffEnv : ListEnv {
  TygdaForm *entry = nullptr;
  TygdacxForm *query = nullptr;
  // Returns a bool instead of using QVERIFY itself, because QVERIFY only leaves the function it
  // stands in; the caller's QVERIFY is what stops the test.
  bool begin() {
    if (!start())
      return false;
    // The tests depend on these exact rows: 01 pairs with 教务处 and 02 with 总务处, and the list counts
    // checked later (2 departments, 1 class, 2 subjects) are the numbers of rows inserted here.
    exec(u"insert into [部门] ([部门编号],[部门名称]) values('01','教务处'),('02','总务处')"_s);
    exec(u"insert into [班级] ([班级名称]) values('高一(1)班')"_s);
    exec(u"insert into [课程] ([课程名称]) values('语文'),('数学')"_s);
    entry = app::window<TygdaForm>();
    query = app::window<TygdacxForm>();
    return entry && query;
  }
};

// A stored row as ListEnv shows it (columns 1.. joined by '|'): every column
// empty but those given, 年龄 0 and 民族 "汉族" unless given.
QString staffRow(const QHash<QString, QString> &given) {
  // Cells follow the column order of the schema, so the text can be compared with a row read back
  // from the table. With only 姓名 given as 张三, the 年龄 cell is 0, the 民族 cell 汉族 and the others are
  // empty.
  QStringList cells;
  for (const schema::Column &c : browse::tableNamed(u"员工档案"_s).columns) {
    // The automatic number is left out because the rows ListEnv returns start at column 1.
    if (c.kind == schema::Kind::AutoNumber)
      continue;
    const QString fallback = c.name == u"年龄"_s   ? u"0"_s
                             : c.name == u"民族"_s ? u"汉族"_s
                                                   : QString();
    // The fallback applies only when the name is absent from the hash: a column given as an empty
    // string stays empty, even 年龄 or 民族. A key that matches no column is ignored without notice.
    cells << given.value(c.name, fallback);
  }
  return cells.join(u'|');
}

// Reads the first field of the first row, so the statement has to return a row, as select count(*)
// does. It uses the application's own connection, so begin() must have succeeded first.
int count(const QString &sql) {
  db::Query q(app::dm().mainADOC, u"count"_s);
  q.setSQL(sql);
  q.open();
  return q.field(0).toInt();
}

} // namespace

// Qt Test runs the private slots, and a slot named with _data supplies the rows for the slot of
// the same name without it. Every test builds its own StaffEnv, so none relies on rows or window
// contents left by another.
class TestStaffWindows : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Add prepares the window: the lists refilled, [民族] "汉族"; leaving the
  // department number chooses its name, a number that matches nothing
  // leaves no name chosen, picking a name after that brings its number.
  void departmentLookUpBothWays() {
    StaffEnv env;
    QVERIFY(env.begin());
    env.open(kFunction);
    QCOMPARE(env.browser->windowTitle(), kFunction);
    TygdaForm *e = env.entry;
    // A value other than the default is put in first; without it the check for 汉族 after the add
    // button could pass on a leftover.
    e->edit(u"Edit17"_s)->setText(u"回族"_s);
    env.browser->SpeedButton1Click();
    QCOMPARE(e->edit(u"Edit17"_s)->text(), u"汉族"_s);
    QCOMPARE(e->combo(u"ComboBox2"_s)->count(), 2);
    QCOMPARE(e->combo(u"ComboBox9"_s)->count(), 1);
    QCOMPARE(e->combo(u"ComboBox12"_s)->count(), 2);
    QCOMPARE(e->combo(u"ComboBox8"_s)->count(), 4); // "特级" too
    QCOMPARE(e->combo(u"ComboBox2"_s)->currentIndex(), -1);
    e->show();
    // The look-up runs when the number edit loses the focus, and focus moves between controls only
    // in an active window, hence the wait before the first setFocus().
    QApplication::setActiveWindow(e);
    QVERIFY(QTest::qWaitForWindowActive(e));
    QLineEdit *number = e->edit(u"Edit3"_s);
    widgets::ComboBox *name = e->combo(u"ComboBox2"_s);
    number->setFocus();
    // The blank typed before 02 must not spoil the match: 总务处 is still found.
    QTest::keyClicks(number, u" 02"_s);
    name->setFocus();
    QCOMPARE(name->currentText(), u"总务处"_s);
    // The text is changed while the focus is on the name list. The number edit must therefore take
    // the focus first and then give it up to ComboBox3, or no look-up would run for 99.
    number->setText(u"99"_s);
    number->setFocus();
    e->combo(u"ComboBox3"_s)->setFocus();
    QCOMPARE(name->currentText(), QString());
    // A failed look-up clears the name but leaves the typed number alone.
    QCOMPARE(number->text(), u"99"_s);
    name->setFocus();
    // With nothing chosen, the down key moves to the first entry, 教务处, and choosing it writes 01
    // over the 99.
    QTest::keyClick(name, Qt::Key_Down);
    QCOMPARE(name->currentText(), u"教务处"_s);
    QCOMPARE(number->text(), u"01"_s);
    e->hide();
  }

  // Enter walks the fields in their order (the memo takes it as a new line);
  // the last field hands on to the buttons without saving.
  void enterWalksTheFields() {
    StaffEnv env;
    QVERIFY(env.begin());
    TygdaForm *e = env.entry;
    e->show();
    QApplication::setActiveWindow(e);
    QVERIFY(QTest::qWaitForWindowActive(e));
    e->edit(u"Edit1"_s)->setFocus();
    // The expected tab stops by object name, from the first edit to the save button. A field added
    // to the window or moved in it has to be changed here too.
    const QStringList order = {
        u"Edit1"_s,      u"Edit2"_s,      u"ComboBox1"_s, u"Edit3"_s,     u"ComboBox2"_s,
        u"ComboBox3"_s,  u"DateEdit1"_s,  u"Edit4"_s,     u"Edit17"_s,    u"ComboBox5"_s,
        u"ComboBox6"_s,  u"Edit5"_s,      u"Edit6"_s,     u"Edit7"_s,     u"Edit8"_s,
        u"ComboBox7"_s,  u"Edit9"_s,      u"DateEdit2"_s, u"ComboBox8"_s, u"Edit10"_s,
        u"Edit11"_s,     u"DateEdit3"_s,  u"Edit12"_s,    u"Edit13"_s,    u"Edit14"_s,
        u"Edit15"_s,     u"Memo1"_s,      u"Edit16"_s,    u"ComboBox9"_s, u"ComboBox10"_s,
        u"ComboBox11"_s, u"ComboBox12"_s, u"BitBtn1"_s};
    QStringList walked;
    for (int i = 0; i < order.size(); ++i) {
      QWidget *now = QApplication::focusWidget();
      // The name is noted before a key is sent, so entry i is the control reached after i moves.
      // No focus at all is noted as an empty name, which cannot match the expected order.
      walked << (now ? now->objectName() : QString());
      if (walked.last() == u"Memo1"_s) {
        QTest::keyClick(now, Qt::Key_Return);
        QCOMPARE(static_cast<QPlainTextEdit *>(now)->toPlainText(), u"\n"_s);
        // Return stays in the memo as a line break, so Tab is needed to go on to Edit16.
        QTest::keyClick(now, Qt::Key_Tab);
      } else if (i + 1 < order.size()) {
        // At the last stop, BitBtn1, no key is sent: the walk ends with the button focused but not
        // pressed.
        QTest::keyClick(now, Qt::Key_Return);
      }
    }
    QCOMPARE(walked, order);
    // The name edit is still empty, so an attempt to save would have brought up the message that
    // the name is required. An empty list of messages shows that Return never started one.
    QCOMPARE(env.fixture.dialogs.texts(), QStringList{}); // nothing saved
    e->hide();
  }

  // The configured input method comes up in every edit and the résumé of
  // both windows, the age edit of the query included; not in dates or lists.
  void inputMethodEdits() {
    StaffEnv env;
    // The setting is written before begin() fetches the windows, so that it is already there when
    // they are set up.
    env.fixture.context->config().setValue(u"Input"_s, u"五笔"_s);
    QVERIFY(env.begin());
    // Collects the names of the descendants, at any depth, that have an input method bound.
    // Sorting makes the result independent of the order of the children; the expected lists are
    // sorted the same way, as text, which puts Edit10 before Edit2.
    auto bound = [](QWidget *w) {
      QStringList out;
      for (QWidget *c : w->findChildren<QWidget *>())
        if (!ime::boundName(c).isEmpty())
          out << c->objectName();
      out.sort();
      return out;
    };
    QStringList entry;
    for (int i = 1; i <= 17; ++i)
      entry << u"Edit%1"_s.arg(i);
    entry << u"Memo1"_s;
    entry.sort();
    QCOMPARE(bound(env.entry), entry);
    QStringList query;
    // Only these edits may be bound. Since the whole lists are compared, a bound control under
    // another name, such as Edit5, a date edit or a combo box, fails the test just as a missing
    // one does.
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 14, 15, 18, 19, 20, 21})
      query << u"Edit%1"_s.arg(i);
    query.sort();
    QCOMPARE(bound(env.query), query);
    QCOMPARE(ime::boundName(env.entry->edit(u"Edit2"_s)), u"五笔"_s);
  }

  // Entries of typed have the form control=text and are applied in the order given. An empty
  // stored value means that the save must be refused and the table left as it was.
  void save_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored"); // the new row; empty when nothing is written
    QTest::addColumn<int>("nullDates");  // of the three date columns of the new row
    QTest::newRow("name required")
        << QStringList{u"Edit1=T01"_s} << u"姓名不能为空！"_s << QString() << 0;
    // The valid age shows that other input does not make up for a name of blanks only.
    QTest::newRow("blanks are no name")
        << QStringList{u"Edit2=   "_s, u"Edit4=30"_s} << u"姓名不能为空！"_s << QString() << 0;
    // The blanks around the name are cut off, the empty age is stored as 0, and the three empty
    // dates become NULL.
    QTest::newRow("only a name") << QStringList{u"Edit2= 张三 "_s} << u"员工档案录入成功！"_s
                                 << staffRow({{u"姓名"_s, u"张三"_s}}) << 3;
    // The whole text has to be a number: 3a is not cut down to 3 but refused, and the message
    // quotes it as typed.
    QTest::newRow("age letters pasted") << QStringList{u"Edit2=张三"_s, u"Edit4=3a"_s}
                                        << u"年龄：“3a”不是有效的整数！"_s << QString() << 0;
    QTest::newRow("impossible date")
        << QStringList{u"Edit2=张三"_s, u"DateEdit2=2020-13-01"_s}
        << u"毕业日期：“2020-13-01”不是有效的日期！"_s << QString() << 0;
    // Quotes inside a value must come back unchanged, while outer blanks go: " T'01 " is stored as
    // T'01 and " 45 " as 45. DateEdit1 and DateEdit3 are filled and DateEdit2 is not, so one date
    // is NULL.
    QTest::newRow("quotes, dates, picks, résumé")
        << QStringList{u"Edit1= T'01 "_s,         u"Edit2=O'Neil \"A\""_s,
                       u"ComboBox1=女"_s,         u"Edit3=01"_s,
                       u"ComboBox2=教务处"_s,     u"ComboBox3=教练"_s,
                       u"DateEdit1=1980-05-06"_s, u"Edit4= 45 "_s,
                       u"Edit17=回族"_s,          u"ComboBox8=特级"_s,
                       u"DateEdit3=2001-09-01"_s, u"ComboBox9=高一(1)班"_s,
                       u"ComboBox12=数学"_s,      u"Memo1=1998 师范\n2001 本校"_s,
                       u"Edit16= 备'注 "_s}
        << u"员工档案录入成功！"_s
        << staffRow({{u"员工编号"_s, u"T'01"_s},
                     {u"姓名"_s, u"O'Neil \"A\""_s},
                     {u"性别"_s, u"女"_s},
                     {u"部门编号"_s, u"01"_s},
                     {u"部门名称"_s, u"教务处"_s},
                     {u"身份"_s, u"教练"_s},
                     {u"出生日期"_s, u"1980-05-06"_s},
                     {u"年龄"_s, u"45"_s},
                     {u"民族"_s, u"回族"_s},
                     {u"职称等级"_s, u"特级"_s},
                     {u"被聘日期"_s, u"2001-09-01"_s},
                     {u"任课班级"_s, u"高一(1)班"_s},
                     {u"任课科目三"_s, u"数学"_s},
                     {u"简历"_s, u"1998 师范\n2001 本校"_s},
                     {u"备注"_s, u"备'注"_s}})
        << 1;
  }
  void save() {
    QFETCH(QStringList, typed);
    QFETCH(QString, stored);
    QFETCH(int, nullDates);
    StaffEnv env;
    QVERIFY(env.begin());
    // A row that exists already shows whether an add touches other records: it must still come
    // first and be unchanged afterwards.
    env.exec(u"insert into [员工档案] ([姓名],[年龄]) values('已有',50)"_s);
    const QString before = ListEnv::tableRows(u"员工档案"_s).value(0);
    env.open(kFunction);
    // The hook runs in place of the modal entry window and plays the operator: it types, then
    // presses save. It must be set before SpeedButton1Click(), which opens that window.
    env.fixture.dialogs.onModal = [&](QDialog *) {
      for (const QString &t : typed)
        ListEnv::type(env.entry, t);
      env.entry->BitBtn1Click();
      return 0;
    };
    env.browser->SpeedButton1Click();
    // A refusal and a success both give exactly one message, so a second one is an error even when
    // the last text is right.
    QCOMPARE(env.fixture.dialogs.texts().size(), 1);
    QTEST(env.fixture.dialogs.lastText(), "message");
    QStringList expected{before};
    if (!stored.isEmpty())
      expected << stored;
    QCOMPARE(ListEnv::tableRows(u"员工档案"_s), expected);
    QCOMPARE(env.shownRows(), expected); // the list is open and shows it
    QVERIFY(env.browser->DBGrid1->isColumnHidden(0));
    QCOMPARE(env.browser->DBGrid1->columnWidth(32), 150);
    // In the row text a NULL date looks the same as an empty one, so only SQL can tell them apart.
    // The three case terms add up to the number of NULL dates: for the row with quotes 0+1+0=1.
    // The seeded row is excluded by its name, and exactly one row has to match.
    if (!stored.isEmpty())
      QCOMPARE(count(u"select count(*) from [员工档案] where [姓名]<>'已有' and "
                     u"(case when [出生日期] is null then 1 else 0 end)+"
                     u"(case when [毕业日期] is null then 1 else 0 end)+"
                     u"(case when [被聘日期] is null then 1 else 0 end)=%1"_s.arg(nullDates)),
               1);
  }

  // After an add the text fields and dates are empty; the department number,
  // [民族] and every combo box keep their values for the next entry.
  void addKeepsForTheNext() {
    StaffEnv env;
    QVERIFY(env.begin());
    env.open(kFunction);
    TygdaForm *e = env.entry;
    QStringList after;
    env.fixture.dialogs.onModal = [&](QDialog *) {
      for (const QString &t : {u"Edit1=T1"_s, u"Edit2=甲"_s, u"Edit3=02"_s, u"ComboBox2=总务处"_s,
                               u"ComboBox1=男"_s, u"Edit4=33"_s, u"Edit17=壮族"_s,
                               u"DateEdit1=1990-01-02"_s, u"Memo1=简历"_s, u"ComboBox10=语文"_s})
        ListEnv::type(e, t);
      e->BitBtn1Click();
      // Read inside the hook, between the two saves, since the second save empties the fields
      // again.
      for (const char *n : {"Edit1", "Edit2", "Edit4", "Edit16", "DateEdit1", "Edit3", "Edit17"})
        after << e->edit(QLatin1String(n))->text();
      after << e->findChild<QPlainTextEdit *>(u"Memo1"_s)->toPlainText();
      for (const char *n : {"ComboBox1", "ComboBox2", "ComboBox10"})
        after << e->combo(QLatin1String(n))->currentText();
      // Only a name is typed for the second person, so whatever else is in the second row must
      // come from the values the window kept.
      ListEnv::type(e, u"Edit2=乙"_s);
      e->BitBtn1Click();
      return 0;
    };
    env.browser->SpeedButton1Click();
    QCOMPARE(after, (QStringList{u""_s, u""_s, u""_s, u""_s, u""_s, u"02"_s, u"壮族"_s, u""_s,
                                 u"男"_s, u"总务处"_s, u"语文"_s}));
    QCOMPARE(env.fixture.dialogs.texts(),
             (QStringList{u"员工档案录入成功！"_s, u"员工档案录入成功！"_s}));
    const QStringList rows = ListEnv::tableRows(u"员工档案"_s);
    QCOMPARE(rows.size(), 2);
    // The second row proves that the kept values are really saved and not just displayed. The age
    // typed for the first person, 33, is not carried over: the cell is back to 0.
    QCOMPARE(rows[1], staffRow({{u"姓名"_s, u"乙"_s},
                                {u"性别"_s, u"男"_s},
                                {u"部门编号"_s, u"02"_s},
                                {u"部门名称"_s, u"总务处"_s},
                                {u"民族"_s, u"壮族"_s},
                                {u"任课主科目"_s, u"语文"_s}}));
    // The window is still in add mode after two saves, so another save would add again instead of
    // overwriting.
    QVERIFY(e->addMode);
  }

  // Modify copies every column into its control (a value no longer in a
  // list shows as an entry of its own, marked; 0 shows empty) and saves back
  // over the row.
  void modifyCopiesAndSaves() {
    StaffEnv env;
    QVERIFY(env.begin());
    // The row holds the awkward cases: a department name missing from [部门], an age of 0, a résumé
    // of two lines and a NULL graduation date.
    env.exec(u"insert into [员工档案] ([员工编号],[姓名],[性别],[部门编号],[部门名称],[出生日期],"
             u"[年龄],[民族],[学历],[任课班级],[简历],[备注],[毕业日期]) values('T9','王五','男',"
             u"'01','已撤销部门','1975-03-04',0,'满族','本科','高一(1)班','甲\n乙','注',NULL)"_s);
    env.open(kFunction);
    TygdaForm *e = env.entry;
    QStringList shown;
    env.fixture.dialogs.onModal = [&](QDialog *) {
      // The controls are read before anything is typed, so the list shows what opening the window
      // copied from the row.
      for (const char *n :
           {"Edit1", "Edit2", "Edit3", "DateEdit1", "Edit4", "Edit17", "Edit16", "DateEdit2"})
        shown << e->edit(QLatin1String(n))->text();
      for (const char *n : {"ComboBox1", "ComboBox2", "ComboBox7", "ComboBox9"})
        shown << e->combo(QLatin1String(n))->currentText();
      shown << e->findChild<QPlainTextEdit *>(u"Memo1"_s)->toPlainText();
      ListEnv::type(e, u"Edit2=王五一"_s);
      ListEnv::type(e, u"ComboBox2=总务处"_s);
      ListEnv::type(e, u"Edit3=02"_s);
      e->BitBtn1Click();
      return 0;
    };
    env.browser->SpeedButton2Click();
    QVERIFY(!e->addMode);
    QCOMPARE(shown,
             (QStringList{u"T9"_s, u"王五"_s, u"01"_s, u"1975-03-04"_s, u""_s, u"满族"_s, u"注"_s,
                          u""_s, u"男"_s, u"已撤销部门（已不在列表中）"_s, u"本科"_s, u"高一(1)班"_s,
                          u"甲\n乙"_s}));
    // A successful modify gives no message, unlike an add; a refused save would show up here.
    QCOMPARE(env.fixture.dialogs.texts(), QStringList{});
    // A single row in the table shows that the save replaced the record and added none. The age
    // edit showed empty for 0, and saving that empty edit gives 0 again.
    QCOMPARE(ListEnv::tableRows(u"员工档案"_s),
             QStringList{staffRow({{u"员工编号"_s, u"T9"_s},
                                   {u"姓名"_s, u"王五一"_s},
                                   {u"性别"_s, u"男"_s},
                                   {u"部门编号"_s, u"02"_s},
                                   {u"部门名称"_s, u"总务处"_s},
                                   {u"出生日期"_s, u"1975-03-04"_s},
                                   {u"民族"_s, u"满族"_s},
                                   {u"学历"_s, u"本科"_s},
                                   {u"任课班级"_s, u"高一(1)班"_s},
                                   {u"简历"_s, u"甲\n乙"_s},
                                   {u"备注"_s, u"注"_s}})});
  }

  // The query window: thirty criteria in their order, the pair below, the
  // fixed lists ("特级" only typed), and the reset before each showing.
  void queryWindowCriteria() {
    StaffEnv env;
    QVERIFY(env.begin());
    TygdacxForm *q = env.query;
    QCOMPARE(q->windowTitle(), u"员工档案查询"_s);
    // The position in this list is the number of the check box: the first caption belongs to
    // CheckBox1, the last to CheckBox30.
    const QStringList captions = {
        u"员工编号"_s, u"姓名"_s,     u"性别"_s,       u"部门编号"_s,   u"部门名称"_s,
        u"身份"_s,     u"民族"_s,     u"出生日期"_s,   u"年龄"_s,       u"婚否"_s,
        u"政治面貌"_s, u"家庭住址"_s, u"联系电话"_s,   u"籍贯"_s,       u"户籍所在地"_s,
        u"毕业学校"_s, u"毕业日期"_s, u"学历"_s,       u"职称等级"_s,   u"证件名称"_s,
        u"证件号码"_s, u"被聘日期"_s, u"主要职务"_s,   u"其它兼职"_s,   u"办公电话"_s,
        u"其它电话"_s, u"任课班级"_s, u"任课主科目"_s, u"任课副科目"_s, u"任课科目三"_s};
    QStringList shown;
    for (int i = 1; i <= 30; ++i)
      shown << q->check(u"CheckBox%1"_s.arg(i))->text();
    QCOMPARE(shown, captions);
    QCOMPARE(q->check(u"CheckBox31"_s)->text(), u"模糊查询"_s);
    QCOMPARE(q->check(u"CheckBox32"_s)->text(), u"严格查询"_s);
    // One entry fewer than the same list in the entry window, which has 特级 as well. The box must
    // stay editable, or nobody could search for that grade.
    QCOMPARE(q->combo(u"ComboBox8"_s)->count(), 3);
    QVERIFY(q->combo(u"ComboBox8"_s)->isEditable());
    QCOMPARE(q->combo(u"ComboBox7"_s)->itemText(7), u"博士生"_s);
    // Letters do not reach the age edit.
    QTest::keyClicks(q->edit(u"Edit6"_s), u"3a0"_s);
    QCOMPARE(q->edit(u"Edit6"_s)->text(), u"30"_s);
    // Drop-down lists refill themselves from the tables.
    q->combo(u"ComboBox10"_s)->onDropDown();
    QCOMPARE(q->combo(u"ComboBox10"_s)->count(), 2);
    // The browse window resets every criterion before showing it.
    for (const QString &t : {u"Edit21=x"_s, u"DateEdit6=2020-01-01"_s, u"ComboBox12=语文"_s,
                             u"RadioButton3=on"_s, u"CheckBox32=on"_s})
      ListEnv::type(q, t);
    // Both boxes of the pair are now the reverse of their defaults, so the checks after the reset
    // cannot pass on untouched controls.
    q->check(u"CheckBox31"_s)->setChecked(false);
    env.open(kFunction);
    env.browser->SpeedButton4Click();
    for (int i = 1; i <= 30; ++i)
      QVERIFY(!q->check(u"CheckBox%1"_s.arg(i))->isChecked());
    QVERIFY(q->check(u"CheckBox31"_s)->isChecked());
    QVERIFY(!q->check(u"CheckBox32"_s)->isChecked());
    // RadioButton2 stands for an equal age. A query that types an age without choosing a radio
    // button relies on this default.
    QVERIFY(q->findChild<QRadioButton *>(u"RadioButton2"_s)->isChecked());
    for (const char *n : {"Edit6", "Edit21", "DateEdit6"})
      QCOMPARE(q->edit(QLatin1String(n))->text(), QString());
    QCOMPARE(q->combo(u"ComboBox12"_s)->currentText(), QString());
  }

  void query_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("pair"); // "fuzzy", "strict"
    QTest::addColumn<QStringList>("names");
    // The names are in the order the rows are inserted in query(). Results are compared as lists,
    // so the order counts as well as the names.
    const QStringList all = {u"张三"_s, u"张三丰"_s, u"李四"_s, u"O'Neil"_s};
    QTest::newRow("nothing ticked") << QStringList{} << u"fuzzy"_s << all;
    QTest::newRow("fuzzy name") << QStringList{u"Edit2=张"_s} << u"fuzzy"_s
                                << QStringList{u"张三"_s, u"张三丰"_s};
    // The strict query wants the whole value: 张三 no longer finds 张三丰, which a fuzzy one would.
    QTest::newRow("strict name") << QStringList{u"Edit2=张三"_s} << u"strict"_s
                                 << QStringList{u"张三"_s};
    QTest::newRow("fuzzy number") << QStringList{u"Edit1=T00"_s} << u"fuzzy"_s
                                  << QStringList{u"张三"_s, u"张三丰"_s, u"李四"_s};
    // 张三丰 has department 011, which contains 01; the row is there to show that the number is not
    // matched in part.
    QTest::newRow("department number exact despite fuzzy")
        << QStringList{u"Edit3=01"_s} << u"fuzzy"_s << QStringList{u"张三"_s, u"李四"_s};
    // Every stored value is 汉族 or empty, so a partial match on 汉 would find three people; the
    // exact one finds nobody.
    QTest::newRow("ethnicity exact") << QStringList{u"Edit4=汉"_s} << u"fuzzy"_s << QStringList{};
    QTest::newRow("department name")
        << QStringList{u"ComboBox2=总务处"_s} << u"fuzzy"_s << QStringList{u"张三丰"_s};
    QTest::newRow("title typed in")
        << QStringList{u"ComboBox8=特级"_s} << u"fuzzy"_s << QStringList{u"张三"_s};
    QTest::newRow("age greater") << QStringList{u"Edit6=30"_s, u"RadioButton1=on"_s} << u"fuzzy"_s
                                 << QStringList{u"张三"_s};
    QTest::newRow("age equal") << QStringList{u"Edit6=30"_s} << u"fuzzy"_s
                               << QStringList{u"张三丰"_s};
    // The ages below 31 are 30, 0 and 0: people stored without an age count as 0 and are found
    // too.
    QTest::newRow("age less: no age is 0")
        << QStringList{u"Edit6=31"_s, u"RadioButton3=on"_s} << u"fuzzy"_s
        << QStringList{u"张三丰"_s, u"李四"_s, u"O'Neil"_s};
    // 李四 has no birth date, and NULL satisfies neither this limit nor the one in the next row.
    QTest::newRow("born on or before")
        << QStringList{u"DateEdit2=1989-12-31"_s} << u"fuzzy"_s << QStringList{u"张三丰"_s};
    // The limit itself is included: 张三丰 was born on exactly 1985-06-01.
    QTest::newRow("born on or after, later years too")
        << QStringList{u"DateEdit1=1985-06-01"_s} << u"fuzzy"_s
        << QStringList{u"张三"_s, u"张三丰"_s, u"O'Neil"_s};
    // 李四, hired on 2010-03-01, lies inside the range; 张三丰, hired on 2011-01-01, is one day past
    // its end.
    QTest::newRow("hired within") << QStringList{u"DateEdit5=2010-01-01"_s,
                                                 u"DateEdit6=2010-12-31"_s}
                                  << u"strict"_s << QStringList{u"李四"_s};
    QTest::newRow("quote in an address")
        << QStringList{u"Edit7=O'H"_s} << u"fuzzy"_s << QStringList{u"O'Neil"_s};
    QTest::newRow("strict address") << QStringList{u"Edit7=O'H"_s} << u"strict"_s << QStringList{};
    QTest::newRow("subject three")
        << QStringList{u"ComboBox12=数学"_s} << u"strict"_s << QStringList{u"O'Neil"_s};
    // Criteria are joined by "and": 张 finds 张三 and 张三丰, and an age above 30 leaves only 张三 with
    // 35, since 30 itself is not greater.
    QTest::newRow("two criteria") << QStringList{u"Edit2=张"_s, u"Edit6=30"_s, u"RadioButton1=on"_s}
                                  << u"fuzzy"_s << QStringList{u"张三"_s};
  }
  void query() {
    QFETCH(QStringList, typed);
    QFETCH(QString, pair);
    StaffEnv env;
    QVERIFY(env.begin());
    // The expected names depend on these values, many of them near misses such as department 011
    // beside 01. Check every row of query_data() before changing one.
    env.exec(u"insert into [员工档案] ([员工编号],[姓名],[部门编号],[部门名称],[年龄],[民族],"
             u"[出生日期],[被聘日期],[职称等级],[家庭住址],[任课科目三]) values"
             u"('T001','张三','01','教务处',35,'汉族','1990-01-01',NULL,'特级','北京路1号',''),"
             u"('T0012','张三丰','011','总务处',30,'汉族','1985-06-01','2011-01-01','','',''),"
             u"('T002','李四','01','教务处',0,'汉族',NULL,'2010-03-01','','',''),"
             u"('X1','O''Neil','','',0,'','2000-01-01',NULL,'','O''Hare St','数学')"_s);
    env.open(kFunction);
    TygdacxForm *q = env.query;
    QStringList ticked;
    // All input happens in the hook because SpeedButton4Click() resets the criteria before it
    // shows the window; anything set earlier, the strict box included, would be lost.
    env.fixture.dialogs.onModal = [&](QDialog *) {
      if (pair == u"strict"_s) {
        q->check(u"CheckBox32"_s)->setChecked(true);
        q->check(u"CheckBox31"_s)->setChecked(false);
      }
      for (const QString &t : typed)
        ListEnv::type(q, t);
      // The ticks are read before the query is run. The loop stops at 30 to leave out the fuzzy
      // and strict boxes, which are not criteria.
      for (int i = 1; i <= 30; ++i)
        if (q->check(u"CheckBox%1"_s.arg(i))->isChecked())
          ticked << u"CheckBox%1"_s.arg(i);
      q->BitBtn1Click();
      return 0;
    };
    env.browser->SpeedButton4Click();
    QCOMPARE(env.fixture.dialogs.texts(), QStringList{});
    // Typing ticked exactly the criteria typed into.
    QCOMPARE(ticked.size(), int(std::count_if(typed.cbegin(), typed.cend(), [](const QString &t) {
               // Two kinds of input add no tick of their own: a radio button only picks the
               // comparison for the age, and DateEdit6 is the far end of the range begun by
               // DateEdit5. The row "two criteria" types three entries and expects two ticks.
               return !t.startsWith(u"Radio"_s) && !t.startsWith(u"DateEdit6"_s);
             })));
    QStringList names;
    db::Query *ds = app::dm().ADODS_ygda;
    // The names are read from the data set behind the list, where column 2 is 姓名, in the order the
    // query returned them.
    for (int r = 0; r < ds->recordCount(); ++r)
      names << ds->value(r, 2).toString();
    QTEST(names, "names");
    // The grid's layout is checked again here because the query has changed what the list shows:
    // the first column must still be hidden.
    QVERIFY(env.browser->DBGrid1->isColumnHidden(0));
    QCOMPARE(env.browser->DBGrid1->columnWidth(10), 120);
  }
};
SCHOOLMS_TEST(TestStaffWindows)
#include "staffwindows.moc"
