// Grade entry through its window: opening, loading a grade set, typing into
// the grid, saving, leaving, and the grid's spreadsheet keys.
#include "app/schema.h"
#include "app/schoolmsDM.h"
#include "gradeenv.h"
#include "grades/cjlr.h"
#include "grades/gradegrid.h"
#include "platform/db/connection.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"
#include "support/planted.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using gradetest::choose;
using gradetest::GradeEnv;

namespace {

TcjlrForm *openEntry(GradeEnv &env) { return gradetest::openWindow<TcjlrForm>(env, u"成绩录入"_s); }

void chooseSet(TcjlrForm *w, const QString &cls, const QString &subject = u"语文"_s,
               const QString &period = u"2024上"_s, const QString &type = u"期中"_s) {
  choose(w->ComboBox1, cls);
  choose(w->ComboBox2, subject);
  choose(w->ComboBox3, period);
  choose(w->ComboBox4, type);
}

TcjlrForm *loaded(GradeEnv &env, const QString &cls = u"一班"_s) {
  TcjlrForm *w = openEntry(env);
  chooseSet(w, cls);
  w->BitBtn1->click();
  return w;
}

// The scratch rows as the grid shows them: number|name|subject|type|score|make-up|absent.
QStringList gridRows() { return gradetest::rows(*app::dm().ADODS_tmpxscj); }

// Three current students of 一班, one who left, one in 二班.
void roster(GradeEnv &env) {
  env.student(u"S1"_s, u"张一"_s, u"一班"_s);
  env.student(u"S2"_s, u"张二"_s, u"一班"_s);
  env.student(u"S3"_s, u"张三"_s, u"一班"_s);
  env.student(u"S4"_s, u"李四"_s, u"一班"_s, u"离校"_s);
  env.student(u"S5"_s, u"王五"_s, u"二班"_s);
}

void setCell(TcjlrForm *w, int row, int column, const QString &text) {
  w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(row, column));
  gradetest::typeIntoCell(w->DBGrid1, text);
}

void clickCell(TcjlrForm *w, int row, int column) {
  const QRect r = w->DBGrid1->visualRect(w->DBGrid1->model()->index(row, column));
  // Apart in time, so that two clicks are never taken for a double click.
  QTest::mouseClick(w->DBGrid1->viewport(), Qt::LeftButton, {}, r.center(),
                    QApplication::doubleClickInterval() + 50);
}

} // namespace

class TestGradeEntry : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void openingEmptiesScratchAndChoosesNothing() {
    GradeEnv env;
    QVERIFY(env.start());
    env.exec(u"insert into [临时学生成绩] ([学籍号],[姓名]) values('X','旧行')"_s);
    TcjlrForm *w = openEntry(env);
    QCOMPARE(env.fixture.dialogs.shown.size(), 1);
    QCOMPARE(w->windowTitle(), u"学生成绩录入"_s);
    QCOMPARE(w->ComboBox1->count(), 2);
    QCOMPARE(w->ComboBox2->itemText(1), u"数学"_s);
    QCOMPARE(w->ComboBox3->itemText(0), u"2024上"_s);
    QCOMPARE(w->ComboBox4->itemText(1), u"期末"_s);
    for (auto *c : {w->ComboBox1, w->ComboBox2, w->ComboBox3, w->ComboBox4})
      QCOMPARE(c->currentIndex(), -1);
    QVERIFY(app::dm().ADODS_tmpxscj->isOpen());
    QCOMPARE(gridRows(), QStringList());
    QCOMPARE(w->DBGrid1->model()->columnCount(), 7);
    const int widths[] = {80, 80, 100, 100, 80, 80, 80};
    for (int c = 0; c < 7; ++c)
      QCOMPARE(w->DBGrid1->columnWidth(c), widths[c]);
    QCOMPARE(w->DBGrid1->painting().buttonFaceColumns, (QList<int>{0, 1, 2, 3}));
    // The close command is not offered and closing does not leave; Esc does
    // what 退出 does (with nothing typed, it leaves at once).
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    w->show();
    w->close();
    QVERIFY(w->isVisible());
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QVERIFY(!app::dm().ADODS_tmpxscj->isOpen());
  }

  void scratchRowsBelongToThisConnection() {
    GradeEnv env;
    QVERIFY(env.start());
    roster(env);
    loaded(env);
    QCOMPARE(gridRows().size(), 3);
    // Another seat on the same database sees no scratch copy of this set.
    db::Connection other;
    other.setConnectionString(app::ctx().connectionString());
    other.setScratchTables(schema::scratchStatements()); // as every seat's data module
    other.open();
    db::Query q(&other, u"other"_s);
    q.setSQL(u"select * from [临时学生成绩]"_s);
    q.open();
    QCOMPARE(q.recordCount(), 0);
  }

  void missingChoiceIsRefused_data() {
    gradetest::choiceTable("message", {{"class", u"班级名称不能为空！"_s},
                                       {"subject", u"考试科目不能为空！"_s},
                                       {"period", u"时间段不能为空！"_s},
                                       {"type", u"考试类型不能为空！"_s}});
  }
  void missingChoiceIsRefused() {
    QFETCH(int, choice);
    QFETCH(QString, message);
    GradeEnv env;
    QVERIFY(env.start());
    roster(env);
    TcjlrForm *w = openEntry(env);
    w->show();
    chooseSet(w, u"一班"_s);
    widgets::ComboBox *boxes[] = {w->ComboBox1, w->ComboBox2, w->ComboBox3, w->ComboBox4};
    choose(boxes[choice], QString());
    w->BitBtn1->click();
    QCOMPARE(env.fixture.dialogs.texts(), QStringList{message});
    QCOMPARE(env.fixture.dialogs.messages[0].title, u"提示信息"_s);
    QCOMPARE(env.fixture.dialogs.messages[0].icon, dialogs::Icon::Error);
    QCOMPARE(w->focusWidget(), boxes[choice]);
    QCOMPARE(gridRows(), QStringList());
    QVERIFY(!w->loaded());
  }

  void loadListsCurrentStudentsWithStoredScores() {
    GradeEnv env;
    QVERIFY(env.start());
    roster(env);
    // Never entered: every current student of the class with zeros.
    TcjlrForm *w = loaded(env);
    QCOMPARE(gridRows(), (QStringList{u"S1|张一|语文|期中|0|0|0"_s, u"S2|张二|语文|期中|0|0|0"_s,
                                      u"S3|张三|语文|期中|0|0|0"_s}));
    // Stored: the scores of the set; S3 came from 二班 with a score there;
    // a score of another subject or period is not this set's.
    env.grade(u"S1"_s, u"张一"_s, u"一班"_s, u"语文"_s, u"2024上"_s, u"期中"_s, 88, 0, false);
    env.grade(u"S2"_s, u"张二"_s, u"一班"_s, u"语文"_s, u"2024上"_s, u"期中"_s, 0, 0, true);
    env.grade(u"S3"_s, u"张三"_s, u"二班"_s, u"语文"_s, u"2024上"_s, u"期中"_s, 71.5, 65);
    env.grade(u"S1"_s, u"张一"_s, u"一班"_s, u"数学"_s, u"2024上"_s, u"期中"_s, 99);
    env.grade(u"S1"_s, u"张一"_s, u"一班"_s, u"语文"_s, u"2024下"_s, u"期中"_s, 55);
    env.student(u"S6"_s, u"新生"_s, u"一班"_s);
    w->BitBtn1->click();
    QCOMPARE(gridRows(),
             (QStringList{u"S1|张一|语文|期中|88|0|0"_s, u"S2|张二|语文|期中|0|0|1"_s,
                          u"S3|张三|语文|期中|71.5|65|0"_s, u"S6|新生|语文|期中|0|0|0"_s}));
    QCOMPARE(w->loaded()->className, u"一班"_s);
    // The focus is on 成绩 of the first row.
    QCOMPARE(w->DBGrid1->currentIndex(), w->DBGrid1->model()->index(0, 4));
    // Entering a grey column moves on to 成绩.
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(2, 1));
    QCOMPARE(w->DBGrid1->currentIndex(), w->DBGrid1->model()->index(2, 4));
  }

  void gridTakesNumbersOnly_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message");
    QTest::newRow("whole") << 4 << u"85"_s << u"85"_s << QString();
    QTest::newRow("decimal") << 4 << u" 72.5 "_s << u"72.5"_s << QString();
    QTest::newRow("full-width") << 4 << u"９５．５"_s << u"95.5"_s << QString();
    QTest::newRow("make-up") << 5 << u"61"_s << u"61"_s << QString();
    QTest::newRow("empty") << 4 << QString() << u"0"_s << QString();
    QTest::newRow("letters") << 4 << u"abc"_s << u"40"_s
                             << u"第1行的成绩“abc”不是数字，请输入数字！"_s;
    QTest::newRow("comma") << 5 << u"7,5"_s << u"0"_s
                           << u"第1行的补考成绩“7,5”不是数字，请输入数字！"_s;
  }
  void gridTakesNumbersOnly() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    GradeEnv env;
    QVERIFY(env.start());
    roster(env);
    env.grade(u"S1"_s, u"张一"_s, u"一班"_s, u"语文"_s, u"2024上"_s, u"期中"_s, 40);
    TcjlrForm *w = loaded(env);
    w->show();
    setCell(w, 0, column, typed);
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(1, 4)); // leaves the row
    QCOMPARE(db::Query::displayText(app::dm().ADODS_tmpxscj->value(0, column)), stored);
    QCOMPARE(env.fixture.dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    w->BitBtn2->click();
    QCOMPARE(env.fixture.dialogs.lastText(), u"学生成绩保存成功！"_s);
    const QStringList rows = GradeEnv::grades();
    QCOMPARE(rows[0].split(u'|')[column == 4 ? 6 : 7], stored);
  }

  void absenceFlipsAtEachClick() {
    GradeEnv env;
    QVERIFY(env.start());
    roster(env);
    TcjlrForm *w = loaded(env);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    db::Query *q = app::dm().ADODS_tmpxscj;
    clickCell(w, 1, 6);
    QCOMPARE(q->value(1, 6).toBool(), true);
    // In the absence column nothing is typed.
    QCOMPARE(w->DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    clickCell(w, 1, 6);
    QCOMPARE(q->value(1, 6).toBool(), false);
    // A click elsewhere flips nothing; the column's flags are stored at once.
    clickCell(w, 1, 4);
    QVERIFY(w->DBGrid1->editTriggers() != QAbstractItemView::NoEditTriggers);
    clickCell(w, 2, 6);
    QCOMPARE(env.takeMessages(), QStringList());
    QCOMPARE(gridRows()[1], u"S2|张二|语文|期中|0|0|0"_s);
    QCOMPARE(gridRows()[2], u"S3|张三|语文|期中|0|0|1"_s);
  }

  // A class's marks from the keyboard: a mark and Enter goes on to the next
  // student (a mark that is no number keeps the cell), Space on 缺考标志
  // flips the flag, and the set is saved as typed.
  void marksByKeys() {
    GradeEnv env;
    QVERIFY(env.start());
    roster(env);
    TcjlrForm *w = loaded(env);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    widgets::DataGrid *g = w->DBGrid1;
    g->setFocus();
    g->setCurrentIndex(g->model()->index(0, 4));
    // Each key to the widget that has the focus then: the first opens the
    // cell's editor, which takes the rest.
    const auto keys = [](const QString &text) {
      for (QChar c : text)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
    };
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers m = {}) {
      QTest::keyClick(QApplication::focusWidget(), key, m);
    };
    keys(u"85"_s);
    press(Qt::Key_Return);
    QCOMPARE(g->currentIndex(), g->model()->index(1, 4));
    press(Qt::Key_Return); // nothing typed: on to the next row all the same
    QCOMPARE(g->currentIndex(), g->model()->index(2, 4));
    press(Qt::Key_Up);
    keys(u"x"_s);
    press(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(env.takeMessages(), QStringList{u"第2行的成绩“x”不是数字，请输入数字！"_s});
    QCOMPARE(g->currentIndex(), g->model()->index(1, 4));
    press(Qt::Key_A, Qt::ControlModifier);
    keys(u"77"_s);
    press(Qt::Key_Return);
    QCOMPARE(g->currentIndex(), g->model()->index(2, 4));
    press(Qt::Key_Return); // none below the last
    QCOMPARE(g->currentIndex(), g->model()->index(2, 4));
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    QCOMPARE(g->currentIndex().column(), 6);
    press(Qt::Key_Space);
    press(Qt::Key_Space);
    press(Qt::Key_Space);
    QCOMPARE(env.takeMessages(), QStringList());
    // Tab goes from cell to cell; Ctrl+Tab stores the mark being typed and
    // leaves the grid for "保存成绩", where Enter saves.
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    keys(u"60"_s);
    press(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), w->BitBtn2);
    QCOMPARE(gridRows(), (QStringList{u"S1|张一|语文|期中|85|0|0"_s, u"S2|张二|语文|期中|77|0|0"_s,
                                      u"S3|张三|语文|期中|60|0|1"_s}));
    press(Qt::Key_Return);
    QCOMPARE(env.takeMessages(), QStringList{u"学生成绩保存成功！"_s});
    QCOMPARE(GradeEnv::grades().size(), 3);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), g);
    press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier); // nothing typed
    QCOMPARE(QApplication::focusWidget(), w->BitBtn1);
    w->hide();
  }

  void saveAndReloadRoundTrip() {
    GradeEnv env;
    QVERIFY(env.start());
    roster(env);
    TcjlrForm *w = loaded(env);
    w->show();
    setCell(w, 0, 4, u"91"_s);
    setCell(w, 1, 4, u"58.5"_s);
    setCell(w, 1, 5, u"66"_s);
    setCell(w, 2, 4, u"77"_s); // still being edited when saving
    w->BitBtn2->click();
    QCOMPARE(env.takeMessages(), QStringList{u"学生成绩保存成功！"_s});
    QCOMPARE(env.fixture.dialogs.messages.isEmpty(), true);
    const QStringList expected = {u"S1|张一|一班|语文|2024上|期中|91|0|0"_s,
                                  u"S2|张二|一班|语文|2024上|期中|58.5|66|0"_s,
                                  u"S3|张三|一班|语文|2024上|期中|77|0|0"_s};
    QCOMPARE(GradeEnv::grades(), expected);
    // Saving again replaces the set, it does not add to it.
    w->BitBtn2->click();
    QCOMPARE(GradeEnv::grades(), expected);
    // Reopened, the set loads as stored.
    w->BitBtn3->click();
    w = loaded(env);
    QCOMPARE(gridRows(),
             (QStringList{u"S1|张一|语文|期中|91|0|0"_s, u"S2|张二|语文|期中|58.5|66|0"_s,
                          u"S3|张三|语文|期中|77|0|0"_s}));
  }

  void failedSaveLeavesStoredSetAsItWas() {
    GradeEnv env;
    QVERIFY(env.start());
    roster(env);
    for (const auto &[no, name, score] : {std::tuple{u"S1"_s, u"张一"_s, 60.0},
                                          {u"S2"_s, u"张二"_s, 70.0},
                                          {u"S3"_s, u"张三"_s, 80.0}})
      env.grade(no, name, u"一班"_s, u"语文"_s, u"2024上"_s, u"期中"_s, score);
    const QStringList before = GradeEnv::grades();
    TcjlrForm *w = loaded(env);
    w->show();
    for (int r = 0; r < 3; ++r)
      setCell(w, r, 4, u"99"_s);
    // The engine fails at the second student's row, in the middle of the save.
    for (const QString &sql : testsupport::plantFailure(u"学生成绩"_s, u"INSERT"_s,
                                                        u"NEW.[学籍号]='S2'"_s, u"disk full"_s))
      env.exec(sql);
    w->BitBtn2->click();
    QCOMPARE(env.fixture.dialogs.messages.size(), 1);
    QVERIFY(env.fixture.dialogs.lastText().contains(u"disk full"_s));
    QCOMPARE(env.fixture.dialogs.messages[0].icon, dialogs::Icon::Error);
    QCOMPARE(GradeEnv::grades(), before);
    // The entries are still there; once the fault is gone the save goes through.
    for (const QString &sql : testsupport::removePlanted(u"学生成绩"_s))
      env.exec(sql);
    env.takeMessages();
    w->BitBtn2->click();
    QCOMPARE(env.takeMessages(), QStringList{u"学生成绩保存成功！"_s});
    QCOMPARE(GradeEnv::grades().filter(u"|99|"_s).size(), 3);
  }

  void choiceChangedAfterLoadRefusesSave_data() {
    gradetest::choiceTable("to", {{"class", u"二班"_s},
                                  {"subject", u"数学"_s},
                                  {"period", u"2024下"_s},
                                  {"type", u"期末"_s}});
  }
  void choiceChangedAfterLoadRefusesSave() {
    QFETCH(int, choice);
    QFETCH(QString, to);
    GradeEnv env;
    QVERIFY(env.start());
    roster(env);
    TcjlrForm *w = loaded(env);
    w->show();
    setCell(w, 0, 4, u"95"_s);
    widgets::ComboBox *boxes[] = {w->ComboBox1, w->ComboBox2, w->ComboBox3, w->ComboBox4};
    choose(boxes[choice], to);
    w->BitBtn2->click();
    QCOMPARE(env.fixture.dialogs.messages.size(), 1);
    QVERIFY(env.fixture.dialogs.lastText().contains(u"确定录入"_s));
    QCOMPARE(env.fixture.dialogs.messages[0].icon, dialogs::Icon::Error);
    QCOMPARE(GradeEnv::grades(), QStringList());
    // Leaving with "save" is refused alike and keeps the window open.
    env.takeMessages();
    w->BitBtn3->click();
    QCOMPARE(env.fixture.dialogs.messages.size(), 2);
    QVERIFY(w->isVisible());
    QCOMPARE(GradeEnv::grades(), QStringList());
    // Back on the loaded set, the save goes through under it.
    choose(boxes[choice], (QStringList{u"一班"_s, u"语文"_s, u"2024上"_s, u"期中"_s})[choice]);
    w->BitBtn2->click();
    QCOMPARE(env.fixture.dialogs.lastText(), u"学生成绩保存成功！"_s);
    QCOMPARE(GradeEnv::grades().first(), u"S1|张一|一班|语文|2024上|期中|95|0|0"_s);
  }

  void saveKeepsGradesOfStudentsNoLongerListed() {
    GradeEnv env;
    QVERIFY(env.start());
    roster(env);
    env.grade(u"S3"_s, u"张三"_s, u"一班"_s, u"语文"_s, u"2024上"_s, u"期中"_s, 81);
    env.grade(u"S4"_s, u"李四"_s, u"一班"_s, u"语文"_s, u"2024上"_s, u"期中"_s, 64);
    env.grade(u"S1"_s, u"张一"_s, u"一班"_s, u"语文"_s, u"2024上"_s, u"期中"_s, 50);
    // S3 has left the school and S1 moved to 二班 since.
    env.exec(u"update [学生档案] set [当前状态]='离校' where [学籍号]='S3'"_s);
    env.exec(u"update [学生档案] set [所在班级]='二班' where [学籍号]='S1'"_s);
    TcjlrForm *w = loaded(env);
    w->show();
    QCOMPARE(gridRows(), QStringList{u"S2|张二|语文|期中|0|0|0"_s});
    setCell(w, 0, 4, u"73"_s);
    w->BitBtn2->click();
    QCOMPARE(GradeEnv::grades(), (QStringList{u"S1|张一|一班|语文|2024上|期中|50|0|0"_s,
                                              u"S2|张二|一班|语文|2024上|期中|73|0|0"_s,
                                              u"S3|张三|一班|语文|2024上|期中|81|0|0"_s,
                                              u"S4|李四|一班|语文|2024上|期中|64|0|0"_s}));
    // S1's score follows into 二班 as a new row; the old class's row stays.
    w->BitBtn3->click();
    w = loaded(env, u"二班"_s);
    QCOMPARE(gridRows(),
             (QStringList{u"S1|张一|语文|期中|50|0|0"_s, u"S5|王五|语文|期中|0|0|0"_s}));
    w->BitBtn2->click();
    QCOMPARE(GradeEnv::grades().filter(u"S1|"_s).size(), 2);
  }

  // "退出", and Esc, which does what it does.
  void leavingAsksBeforeClosing_data() {
    QTest::addColumn<bool>("rows");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("esc");
    for (bool esc : {false, true}) {
      const char *by = esc ? ", Esc" : "";
      QTest::addRow("empty grid%s", by) << false << int(dialogs::Answer::Ok) << false << esc;
      QTest::addRow("cancel%s", by) << true << int(dialogs::Answer::Cancel) << false << esc;
      QTest::addRow("ok%s", by) << true << int(dialogs::Answer::Ok) << true << esc;
    }
  }
  void leavingAsksBeforeClosing() {
    QFETCH(bool, rows);
    QFETCH(int, answer);
    QFETCH(bool, saved);
    QFETCH(bool, esc);
    GradeEnv env;
    QVERIFY(env.start());
    if (rows)
      roster(env);
    TcjlrForm *w = loaded(env);
    w->show();
    if (rows)
      setCell(w, 0, 4, u"66"_s);
    env.fixture.dialogs.answers.enqueue(dialogs::Answer(answer));
    if (esc)
      QTest::keyClick(w, Qt::Key_Escape);
    else
      w->BitBtn3->click();
    QCOMPARE(env.fixture.dialogs.texts(),
             rows ? QStringList{u"关闭窗口前是否保存数据？"_s} : QStringList());
    if (rows)
      QCOMPARE(env.fixture.dialogs.messages[0].icon, dialogs::Icon::Question);
    QVERIFY(!w->isVisible());
    QVERIFY(!app::dm().ADODS_tmpxscj->isOpen());
    QCOMPARE(GradeEnv::grades().size(), saved ? 3 : 0);
  }

  void pasteColumnFromCurrentRow() {
    GradeEnv env;
    QVERIFY(env.start());
    roster(env);
    env.student(u"S6"_s, u"赵六"_s, u"一班"_s);
    TcjlrForm *w = loaded(env);
    w->show();
    w->DBGrid1->setFocus();
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(1, 4));
    // As a spreadsheet copies a column: cells of further columns and the
    // last line break are left out.
    QApplication::clipboard()->setText(u"８１\t备注\r\n 72.5\r\n\r\n"_s); // full width too
    QTest::keySequence(w->DBGrid1, QKeySequence::Paste);
    QCOMPARE(gridRows(),
             (QStringList{u"S1|张一|语文|期中|0|0|0"_s, u"S2|张二|语文|期中|81|0|0"_s,
                          u"S3|张三|语文|期中|72.5|0|0"_s, u"S6|赵六|语文|期中|0|0|0"_s}));
    QCOMPARE(env.takeMessages(), QStringList());
    // Stored in the scratch table as well.
    QCOMPARE(app::dm().listValues(u"select [成绩] from [临时学生成绩] where [学籍号]='S3'"_s),
             QStringList{u"72.5"_s});
  }

  void pasteWithOneBadCellChangesNothing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("letters") << u"90\n8O\n70"_s
                             << u"第2行（张二）的成绩“8O”不是数字，本次粘贴没有改动任何成绩！"_s;
    QTest::newRow("too many")
        << u"1\n2\n3\n4\n5"_s
        << u"粘贴的成绩有5行，从第1行起名单只有4行，本次粘贴没有改动任何成绩！"_s;
  }
  void pasteWithOneBadCellChangesNothing() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    GradeEnv env;
    QVERIFY(env.start());
    roster(env);
    env.student(u"S6"_s, u"赵六"_s, u"一班"_s);
    TcjlrForm *w = loaded(env);
    const QStringList before = gridRows();
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(0, 4));
    QVERIFY(!w->gridKeys->paste(text));
    QCOMPARE(env.fixture.dialogs.texts(), QStringList{message});
    QCOMPARE(gridRows(), before);
  }

  void fillDownCopiesTopCellOfSelection() {
    GradeEnv env;
    QVERIFY(env.start());
    roster(env);
    env.student(u"S6"_s, u"赵六"_s, u"一班"_s);
    TcjlrForm *w = loaded(env);
    w->show();
    setCell(w, 0, 4, u"88"_s);
    auto *sel = w->DBGrid1->selectionModel();
    auto *m = w->DBGrid1->model();
    w->DBGrid1->setCurrentIndex(m->index(0, 4));
    sel->select(QItemSelection(m->index(0, 4), m->index(2, 4)),
                QItemSelectionModel::ClearAndSelect);
    w->DBGrid1->setFocus();
    QTest::keyClick(w->DBGrid1, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(gridRows(),
             (QStringList{u"S1|张一|语文|期中|88|0|0"_s, u"S2|张二|语文|期中|88|0|0"_s,
                          u"S3|张三|语文|期中|88|0|0"_s, u"S6|赵六|语文|期中|0|0|0"_s}));
    // The absence flag fills down alike.
    clickCell(w, 1, 6);
    sel->select(QItemSelection(m->index(1, 6), m->index(3, 6)),
                QItemSelectionModel::ClearAndSelect);
    QVERIFY(w->gridKeys->fillDown());
    QCOMPARE(gridRows()[3], u"S6|赵六|语文|期中|0|0|1"_s);
  }

  void statusLineCountsEnteredAbsentAndZero() {
    GradeEnv env;
    QVERIFY(env.start());
    roster(env);
    env.student(u"S6"_s, u"赵六"_s, u"一班"_s);
    TcjlrForm *w = loaded(env);
    QCOMPARE(w->Label5->text(), u"共4人，已录入0人，缺考0人，仍为0分4人"_s);
    w->show();
    setCell(w, 0, 4, u"70"_s);
    setCell(w, 1, 4, u"65"_s);
    clickCell(w, 2, 6);
    QCOMPARE(w->Label5->text(), u"共4人，已录入2人，缺考1人，仍为0分1人"_s);
  }
};

SCHOOLMS_TEST(TestGradeEntry)
#include "entry.moc"
