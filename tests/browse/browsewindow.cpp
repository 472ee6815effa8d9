// The browse window through the class list: opening, Add, Modify with its
// conversions, Delete, Query and closing, headless with scripted dialogs.
#include "app/permission.h"
#include "basic/bjcx.h"
#include "basic/bjdjsingle.h"
#include "basic/lists.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"
#include "support/listenv.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using testsupport::ListEnv;

class TestBrowseWindow : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Starts the function by name, as the program does, and looks at the browse window while it
  // counts as open. The values are noted in the hook and compared afterwards.
  void opensTheFunctionsList() {
    ListEnv env;
    QVERIFY(env.start());
    // The columns left out stay NULL and are shown as empty cells further down.
    env.exec(u"insert into [班级] ([班级名称],[班级人数]) values('高一(1)班',40)"_s);
    QString caption;
    QList<int> widths;
    bool hidden = false;
    // The hook takes the place of the operator while a dialog is up. It only records, because a
    // failing QCOMPARE in here would leave the lambda and not the test.
    env.fixture.dialogs.onModal = [&](QDialog *w) {
      caption = w->windowTitle();
      hidden = env.browser->DBGrid1->isColumnHidden(0);
      // Column 0 is the hidden one, so the eight widths belong to columns 1 to 8.
      for (int c = 1; c <= 8; ++c)
        widths << env.browser->DBGrid1->columnWidth(c);
      return 0;
    };
    QVERIFY(app::ctx().windows().runFunction(u"班级登记"_s));
    // Exactly one dialog was shown, and it is the browse window.
    QCOMPARE(env.fixture.dialogs.shown, QList<QDialog *>{env.browser});
    QCOMPARE(caption, u"班级登记"_s);
    QVERIFY(env.browser->bound() == app::dm().ADODS_bjdj);
    QVERIFY(hidden);
    // The inner parentheses keep the commas between the braces from being read as further macro
    // arguments.
    QCOMPARE(widths, (QList<int>{80, 100, 70, 80, 80, 80, 80, 150}));
    QCOMPARE(env.browser->DBGrid1->horizontalHeader()->defaultAlignment(), Qt::AlignCenter);
    // A row is its shown cells joined by "|". Seven separators make eight cells: the number is
    // empty, the name is second, and 40 is sixth.
    QCOMPARE(env.shownRows(), QStringList{u"|高一(1)班||||40||"_s});
    // The seven buttons at their places.
    const QList<std::pair<const char *, int>> buttons = {
        {"SpeedButton1", 12},  {"SpeedButton2", 108}, {"SpeedButton3", 204}, {"SpeedButton4", 300},
        {"SpeedButton5", 396}, {"SpeedButton7", 492}, {"SpeedButton6", 588}};
    // The places step by 96: a button is 85 wide with a gap of 11. SpeedButton7 sits at 492,
    // before SpeedButton6 at 588.
    for (auto [name, x] : buttons) {
      auto *b = env.browser->findChild<QWidget *>(QLatin1String(name));
      QVERIFY2(b, name);
      QCOMPARE(b->geometry(), QRect(x, 8, 85, 40));
    }
  }

  // Takes two rows through Modify, one with awkward values and one with plain ones, then saves the
  // second and checks that the first is stored as before.
  void modifyConvertsEachKind() {
    ListEnv env;
    QVERIFY(env.start());
    // "Art" here and "ART" in the class row differ in letter case only.
    env.exec(u"insert into [班级类别] ([类别]) values('普通班'),('Art')"_s);
    // The first row holds the special cases: a zero count, a group missing from its list and a
    // NULL remark. The second has ordinary values and an empty group.
    env.exec(u"insert into [班级] "
             u"([班级编号],[班级名称],[年段],[班主任],[类别],[班级人数],[系组],[备注]) "
             u"values('G1','高一(1)班','高一','王芳','ART',0,'已删除的系组',NULL),"
             u"('G2','高一(2)班','高一','李强','普通班',45,'','备注')"_s);
    env.open(u"班级登记"_s);
    auto *e = app::window<TbjdjsingleForm>();
    int modal = 0;
    // Set after open(), so the counter starts with the entry window. The comma expression counts
    // the dialog and then returns 0.
    env.fixture.dialogs.onModal = [&](QDialog *) { return ++modal, 0; };
    // No row has been picked yet; Modify takes the first, which is current once the list is open.
    env.browser->SpeedButton2Click();
    QCOMPARE(modal, 1);
    QCOMPARE(e->edit(u"Edit1"_s)->text(), u"G1"_s);
    QCOMPARE(e->edit(u"Edit5"_s)->text(), QString());            // 0 shows empty
    QCOMPARE(e->combo(u"ComboBox1"_s)->currentText(), u"Art"_s); // letter case ignored
    // No longer in the list: shown as an entry of its own, marked.
    QCOMPARE(e->combo(u"ComboBox2"_s)->currentText(), u"已删除的系组（已不在列表中）"_s);
    QCOMPARE(e->edit(u"Edit6"_s)->text(), QString());            // NULL shows empty
    // Two entries mean that the combo was filled from the table and that "ART" was matched to
    // "Art" instead of being added beside it.
    QCOMPARE(e->combo(u"ComboBox1"_s)->count(), 2);              // refilled
    QVERIFY(!e->addMode);
    // The key of the row being changed. It is 1 for the first inserted row and becomes 2 after the
    // double click below.
    QCOMPARE(e->editKey, 1);
    // A double click on the second row opens the same window with that row.
    const QModelIndex second = env.browser->DBGrid1->model()->index(1, 2);
    // Emitting the signal does not move the current cell as a real double click would, so the row
    // is made current first.
    env.browser->DBGrid1->setCurrentIndex(second);
    Q_EMIT env.browser->DBGrid1->doubleClicked(second);
    QCOMPARE(modal, 2);
    QCOMPARE(e->edit(u"Edit5"_s)->text(), u"45"_s);
    QCOMPARE(e->combo(u"ComboBox1"_s)->currentText(), u"普通班"_s);
    QCOMPARE(e->editKey, 2);
    // Saving the change updates that row only and closes the window.
    e->edit(u"Edit4"_s)->setText(u"  赵丽 "_s);
    // The hook has already returned, but the entry window keeps its fields and its key, so it can
    // still be filled in and saved from here.
    e->BitBtn1Click();
    // A saved change gives no message, whereas a successful Add reports one.
    QVERIFY(env.fixture.dialogs.messages.isEmpty());
    QCOMPARE(e->result(), int(QDialog::Accepted));
    // The name typed with blanks around it is stored trimmed. In the first row "ART" and the old
    // group stand unchanged, without the mark that the combo showed.
    QCOMPARE(testsupport::ListEnv::tableRows(u"班级"_s),
             (QStringList{u"G1|高一(1)班|高一|王芳|ART|0|已删除的系组|"_s,
                          u"G2|高一(2)班|高一|赵丽|普通班|45||备注"_s}));
  }

  // On an empty list Modify and Delete return without a dialog or a message, while Add works.
  void modifyAndDeleteNeedARow() {
    ListEnv env;
    QVERIFY(env.start());
    env.open(u"班级登记"_s);
    // Forgets what opening the list has recorded, so the checks below see only the effect of the
    // two buttons.
    env.fixture.dialogs.clear();
    env.browser->SpeedButton2Click();
    env.browser->SpeedButton3Click();
    QVERIFY(env.fixture.dialogs.shown.isEmpty());
    QVERIFY(env.fixture.dialogs.messages.isEmpty());
    // Add needs none: the entry window opens, emptied, for adding.
    auto *e = app::window<TbjdjsingleForm>();
    // Leftovers are planted in the window: an old text and the mode of a change. Add has to reset
    // both for the checks below to pass.
    e->edit(u"Edit2"_s)->setText(u"旧的"_s);
    e->addMode = false;
    env.browser->SpeedButton1Click();
    QCOMPARE(env.fixture.dialogs.shown, QList<QDialog *>{e});
    QVERIFY(e->addMode);
    QCOMPARE(e->edit(u"Edit2"_s)->text(), QString());
  }

  // The answer travels as an int and is turned back into the enum in the test. Cancel leaves three
  // rows, Ok removes the middle one.
  void deleteAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("cancelled") << int(dialogs::Answer::Cancel)
                               << QStringList{u"|一班||||0||"_s, u"|二班||||0||"_s,
                                              u"|三班||||0||"_s};
    QTest::newRow("confirmed") << int(dialogs::Answer::Ok)
                               << QStringList{u"|一班||||0||"_s, u"|三班||||0||"_s};
  }
  void deleteAsksFirst() {
    QFETCH(int, answer);
    ListEnv env;
    QVERIFY(env.start());
    env.exec(
        u"insert into [班级] ([班级名称],[班级人数]) values('一班',0),('二班',0),('三班',0)"_s);
    env.open(u"班级登记"_s);
    // Second row, column 1: column 0 is hidden, so the current cell is put in the first column
    // that can be seen.
    env.browser->DBGrid1->setCurrentIndex(env.browser->DBGrid1->model()->index(1, 1));
    // The answer has to be waiting before the click, because the question is asked and answered
    // while SpeedButton3Click runs.
    env.fixture.dialogs.answers.enqueue(dialogs::Answer(answer));
    env.browser->SpeedButton3Click();
    // Checked before first() is called, which needs a list that is not empty.
    QCOMPARE(env.fixture.dialogs.messages.size(), 1);
    const auto &m = env.fixture.dialogs.messages.first();
    QCOMPARE(m.text, u"您确定删除本记录吗？"_s);
    QCOMPARE(m.title, u"删除"_s);
    QCOMPARE(m.icon, dialogs::Icon::Question);
    QCOMPARE(m.buttons, dialogs::Buttons::OkCancel);
    QCOMPARE(m.defaultAnswer, dialogs::Answer::Cancel); // a reflex Enter keeps the row
    QFETCH(QStringList, left);
    QCOMPARE(ListEnv::tableRows(u"班级"_s), left);
    // The grid is compared as well as the table, so a delete that reached the database without
    // refreshing the list fails.
    QCOMPARE(env.browser->DBGrid1->model()->rowCount(), left.size());
  }

  // A filter stays in force after a change: a row edited so that it no longer fits drops out of
  // the list. The second half follows what closing does to filters and open datasets.
  void changedRowLeavesFilteredList() {
    ListEnv env;
    QVERIFY(env.start());
    env.exec(u"insert into [班级] ([班级名称],[年段],[班级人数]) values('一班','高一',0),"
             u"('二班','高一',0),('三班','高二',0)"_s);
    env.open(u"班级登记"_s);
    auto *q = app::window<TbjcxForm>();
    // The hook is called for whichever dialog comes up, so it compares the window before it types.
    env.fixture.dialogs.onModal = [&](QDialog *w) {
      if (w == q) {
        q->edit(u"Edit3"_s)->setText(u"高一"_s);
        q->BitBtn1Click();
      }
      return 0;
    };
    // The filter is now 年段 = 高一, which leaves 一班 and 二班.
    env.browser->SpeedButton4Click();
    QCOMPARE(env.shownRows().size(), 2);
    auto *e = app::window<TbjdjsingleForm>();
    // Replaces the query script; from here on the hook acts on the entry window.
    env.fixture.dialogs.onModal = [&](QDialog *w) {
      if (w == e) {
        e->edit(u"Edit3"_s)->setText(u"高二"_s);
        e->BitBtn1Click();
      }
      return 0;
    };
    env.browser->SpeedButton2Click(); // the first row, 一班
    // 一班 was moved to 高二 and no longer meets the filter, so one of the two rows remains.
    QCOMPARE(env.shownRows(), QStringList{u"|二班|高一|||0||"_s});
    QVERIFY(env.browser->DBGrid1->isColumnHidden(0)); // set up again
    // Closing turns every list's filter off and closes it.
    app::dm().ADODS_kcdj->open();
    // The course list was opened by hand and is not the one bound to the window. Finding it closed
    // shows that closing reaches beyond the bound list.
    env.browser->SpeedButton6Click();
    for (browse::ListTable *list : env.browser->lists()) {
      QVERIFY(!list->bound()->isOpen());
      QVERIFY(!list->bound()->filtered());
    }
    // The next opening shows the whole table.
    env.open(u"班级登记"_s);
    // Three rows again: the filter did not survive the closing, so 三班 and the changed 一班 are
    // listed too.
    QCOMPARE(env.shownRows().size(), 3);
    // The title-bar close box does the same.
    env.browser->close();
    QVERIFY(!app::dm().ADODS_bjdj->isOpen());
  }

  // Each row names what is typed, which boxes are changed by hand afterwards and which classes
  // should be listed, in the order they were inserted.
  void simpleQuery_data() {
    QTest::addColumn<QStringList>("typed"); // control=text, typed in window order
    QTest::addColumn<QStringList>("ticks"); // check boxes ticked or cleared by hand
    QTest::addColumn<QStringList>("names"); // names of the classes listed
    QTest::newRow("no criterion") << QStringList{} << QStringList{}
                                  << QStringList{u"一班"_s, u"二班"_s, u"三班"_s, u"O'Neil班"_s};
    QTest::newRow("one criterion")
        << QStringList{u"Edit3=高一"_s} << QStringList{} << QStringList{u"一班"_s, u"二班"_s};
    // "一" is part of 一班, but no class has exactly that name, so the list is empty.
    QTest::newRow("equality, not containment")
        << QStringList{u"Edit2=一"_s} << QStringList{} << QStringList{};
    // Two criteria are joined by "and": 一班 and 二班 are 普通班, 二班 and 三班 are 理科, and 二班 alone is both.
    QTest::newRow("both combo criteria") << QStringList{u"ComboBox1=普通班"_s, u"ComboBox2=理科"_s}
                                         << QStringList{} << QStringList{u"二班"_s};
    // A box ticked without a text asks for the empty value, which just one class has as its 年段.
    QTest::newRow("ticked empty criterion")
        << QStringList{} << QStringList{u"CheckBox3"_s} << QStringList{u"O'Neil班"_s};
    // Typing ticks the box and the hand clears it again. The text stays in the field but sets no
    // condition, so the whole table is listed.
    QTest::newRow("untick by hand") << QStringList{u"Edit3=高一"_s} << QStringList{u"-CheckBox3"_s}
                                    << QStringList{u"一班"_s, u"二班"_s, u"三班"_s, u"O'Neil班"_s};
    // The blanks around the name are trimmed, and the apostrophe must reach the database as part
    // of the value.
    QTest::newRow("quote in a name")
        << QStringList{u"Edit2= O'Neil班 "_s} << QStringList{} << QStringList{u"O'Neil班"_s};
  }
  void simpleQuery() {
    QFETCH(QStringList, typed);
    QFETCH(QStringList, ticks);
    ListEnv env;
    QVERIFY(env.start());
    // The doubled quote is SQL for one apostrophe, so the stored name is O'Neil班.
    env.exec(u"insert into [班级] ([班级名称],[年段],[类别],[系组],[班级人数]) values"
             u"('一班','高一','普通班','文科',0),('二班','高一','普通班','理科',0),"
             u"('三班','高二','实验班','理科',0),('O''Neil班','','','',0)"_s);
    env.open(u"班级登记"_s);
    auto *q = app::window<TbjcxForm>();
    // Left-overs of an earlier query are reset by the browse window.
    q->edit(u"Edit1"_s)->setText(u"old"_s);
    env.fixture.dialogs.onModal = [&](QDialog *) {
      if (!q->edit(u"Edit1"_s)->text().isEmpty() || q->check(u"CheckBox1"_s)->isChecked())
        return 0; // not reset: leave unfiltered, the comparison fails
      // Typing comes before the ticks, because a changed text sets or clears its box; done the
      // other way round, it would undo "-CheckBox3".
      for (const QString &t : typed) {
        // The value is everything after the first equals sign, so it could itself contain one.
        const QString name = t.section(u'=', 0, 0), value = t.section(u'=', 1);
        QWidget *c = q->findChild<QWidget *>(name);
        if (auto *e = qobject_cast<QLineEdit *>(c))
          e->setText(value);
        else
          static_cast<QComboBox *>(c)->setEditText(value);
      }
      // A leading minus means clear the box; without it the box is ticked.
      for (const QString &t : ticks)
        q->findChild<QCheckBox *>(QString(t).remove(u'-'))->setChecked(!t.startsWith(u'-'));
      q->BitBtn1Click();
      return 0;
    };
    env.browser->SpeedButton4Click();
    QStringList names;
    // Section 1 is the class name; section 0 is the class number, which is empty in these rows.
    for (const QString &row : env.shownRows())
      names << row.section(u'|', 1, 1);
    QTEST(names, "names");
    QVERIFY(app::dm().ADODS_bjdj->isOpen());
  }

  // Typing ticks the box of its criterion, and a text of blanks clears it. A combo box reads its
  // table when dropped down.
  void queryTicksAndFillsOnDropDown() {
    ListEnv env;
    QVERIFY(env.start());
    env.exec(u"insert into [班级类别] ([类别]) values('普通班'),('实验班')"_s);
    auto *q = app::window<TbjcxForm>();
    q->reset();
    q->edit(u"Edit4"_s)->setText(u"  王 "_s);
    QVERIFY(q->check(u"CheckBox5"_s)->isChecked());
    q->edit(u"Edit4"_s)->setText(u"  "_s);
    QVERIFY(!q->check(u"CheckBox5"_s)->isChecked());
    q->combo(u"ComboBox1"_s)->setEditText(u"普"_s);
    QVERIFY(q->check(u"CheckBox4"_s)->isChecked());
    // Filling the list replaces the entries of the combo box, which could overwrite the text in
    // its edit line; the check below guards against that.
    q->combo(u"ComboBox1"_s)->showPopup();
    QCOMPARE(q->combo(u"ComboBox1"_s)->count(), 2);
    QCOMPARE(q->combo(u"ComboBox1"_s)->currentText(), u"普"_s); // what was typed stays
    q->combo(u"ComboBox1"_s)->hidePopup();
    env.exec(u"insert into [班级类别] ([类别]) values('艺术班')"_s);
    // A type was inserted since the first drop-down. Three entries show that the table is read
    // again and not kept from before.
    q->combo(u"ComboBox1"_s)->showPopup();
    QCOMPARE(q->combo(u"ComboBox1"_s)->count(), 3);
    q->combo(u"ComboBox1"_s)->hidePopup();
    // "取消" keeps the list's filter.
    env.open(u"班级登记"_s);
    // The filter is set on the dataset directly, so a change made by the cancel button would be
    // seen.
    app::dm().ADODS_bjdj->setFilter(u"[年段]='高一'"_s);
    app::dm().ADODS_bjdj->setFiltered(true);
    q->BitBtn2Click();
    QVERIFY(app::dm().ADODS_bjdj->filtered());
  }

  void printAndExportUseTheBoundList() {
    ListEnv env;
    QVERIFY(env.start());
    QStringList shown;
    env.fixture.dialogs.onModal = [&](QDialog *w) {
      // Notes the class name of the dialog, then returns 0.
      return shown << QString::fromLatin1(w->metaObject()->className()), 0;
    };
    // An empty table still previews its report.
    env.open(u"课程登记"_s);
    env.browser->SpeedButton5Click();
    QCOMPARE(shown, QStringList{u"TQuonPreview"_s});
    // Emptied so that the next comparison covers just the print of the filled list.
    shown.clear();
    env.exec(u"insert into [课程] ([课程名称]) values('语文'),('数学')"_s);
    env.open(u"课程登记"_s);
    env.browser->SpeedButton5Click();
    QCOMPARE(shown, QStringList{u"TQuonPreview"_s});
    // Export asks for a file; cancelling it writes nothing and says nothing.
    env.browser->SpeedButton7Click();
    QVERIFY(env.fixture.dialogs.messages.isEmpty());
    // Without hooks the buttons do nothing.
    auto print = basic::courseList().print;
    // The list object outlives this test, so its print function was saved above and has to be put
    // back.
    basic::courseList().print = nullptr;
    env.browser->exportHandler = nullptr;
    env.browser->SpeedButton5Click();
    env.browser->SpeedButton7Click();
    // Restored before the comparison, since a failing QCOMPARE returns at once and would leave the
    // list without its print function.
    basic::courseList().print = print;
    // Still the one preview from before: neither button showed a dialog.
    QCOMPARE(shown.size(), 1);
  }

  void deniedFunctionsOpenNothing_data() {
    QTest::addColumn<QString>("function");
    // newRow wants a narrow string, so the name is turned into UTF-8 for the row label and passed
    // as a QString for the column.
    for (const char16_t *f : {u"班级登记", u"课程登记", u"宿舍登记", u"部门登记", u"其它"})
      QTest::newRow(QString::fromUtf16(f).toUtf8()) << QString::fromUtf16(f);
  }
  void deniedFunctionsOpenNothing() {
    QFETCH(QString, function);
    ListEnv env;
    QVERIFY(env.start());
    // Asks for the permission first and runs the function only if it is granted. A refusal gives
    // its own message inside the check.
    auto gated = [&] {
      if (security::CheckPermission(function))
        app::ctx().windows().runFunction(function);
    };
    // This operator has no row in the permission table yet, so the first attempt must be refused.
    app::ctx().setCurrentOperator(u"张三"_s);
    gated();
    QVERIFY(env.fixture.dialogs.shown.isEmpty());
    QCOMPARE(env.fixture.dialogs.texts(), QStringList{security::refusalMessage(function)});
    env.exec(u"insert into [工作人员操作权限] values('张三','基本信息','%1','1')"_s.arg(function));
    env.fixture.dialogs.clear();
    QString caption;
    env.fixture.dialogs.onModal = [&](QDialog *w) { return caption = w->windowTitle(), 0; };
    // The operator is not set again: the right just inserted counts from the next check on.
    gated();
    QVERIFY(env.fixture.dialogs.messages.isEmpty());
    QCOMPARE(env.fixture.dialogs.shown.size(), 1);
    // The settings window has a caption of its own; for the other four functions the caption is
    // the function name.
    QCOMPARE(caption, function == u"其它"_s ? u"其它信息设置"_s : function);
  }
};
// As the class uses Q_OBJECT in a source file, its moc file follows it.
SCHOOLMS_TEST(TestBrowseWindow)
#include "browsewindow.moc"
