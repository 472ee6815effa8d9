/*
 * Prepares the database that the grade tests run on and works the windows' controls for them. A
 * test calls start() first, adds students and scores through the insert helpers, then opens and
 * operates a window with the free functions. Results are compared as text: rows() turns each
 * record of a query into one string, and grades() builds on it. Data goes through the
 * application's shared data module, so what a helper inserts is what the windows load.
 */
#include "gradeenv.h"

#include "app/schoolmsDM.h"
#include "platform/db/query.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace gradetest {

bool GradeEnv::start() {
  if (!fixture.start())
    return false;
  app::ctx().setCurrentOperator(u"cpei"_s);
  // Emptied after the fixture is up, so that list positions and row counts in the tests depend
  // only on the rows inserted here and by the test itself.
  for (const char16_t *t : {u"班级", u"课程", u"时间段", u"考试类型", u"学生档案", u"学生成绩",
                            u"及格分优秀分设置", u"临时学生成绩", u"班级成绩统计表"})
    exec(u"delete from [%1]"_s.arg(QString::fromUtf16(t)));
  exec(u"insert into [班级] ([班级名称]) values('一班'),('二班')"_s);
  exec(u"insert into [课程] ([课程名称]) values('语文'),('数学')"_s);
  exec(u"insert into [时间段] ([时间段]) values('2024上'),('2024下')"_s);
  exec(u"insert into [考试类型] ([考试类型]) values('期中'),('期末')"_s);
  return true;
}

void GradeEnv::exec(const QString &sql, const QList<std::pair<QString, QVariant>> &params) {
  app::dm().change(sql, params);
}

void GradeEnv::student(const QString &number, const QString &name, const QString &className,
                       const QString &status, const QString &sex) {
  exec(u"insert into [学生档案] ([学籍号],[姓名],[性别],[当前状态],[所在班级]) "
       u"values(:xjh,:xm,:xb,:zt,:bj)"_s,
       {{u"xjh"_s, number},
        {u"xm"_s, name},
        {u"xb"_s, sex},
        {u"zt"_s, status},
        {u"bj"_s, className}});
}

void GradeEnv::grade(const QString &number, const QString &name, const QString &className,
                     const QString &subject, const QString &period, const QString &examType,
                     double score, double makeUp, bool absent) {
  exec(u"insert into [学生成绩] ([学籍号],[姓名],[班级名称],[科目],[时间段],[考试类型],[成绩],"
       u"[补考成绩],[缺考标志]) values(:xjh,:xm,:bjmc,:km,:sjd,:kslx,:cj,:bkcj,:qkbz)"_s,
       {{u"xjh"_s, number},
        {u"xm"_s, name},
        {u"bjmc"_s, className},
        {u"km"_s, subject},
        {u"sjd"_s, period},
        {u"kslx"_s, examType},
        {u"cj"_s, score},
        {u"bkcj"_s, makeUp},
        {u"qkbz"_s, absent}});
}

QStringList GradeEnv::grades() {
  db::Query q(app::dm().mainADOC, u"check"_s);
  q.setSQL(u"select * from [学生成绩]"_s);
  q.open();
  QStringList out = rows(q);
  // The select has no order of its own, so sorting makes the result comparable. The order is that
  // of text: S10 would come before S2.
  std::sort(out.begin(), out.end());
  return out;
}

QStringList GradeEnv::takeMessages() {
  const QStringList t = fixture.dialogs.texts();
  fixture.dialogs.clear();
  return t;
}

} // namespace gradetest

#include "grades/dkmc.h"
#include "grades/xzbj.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"

#include "support/gridinput.h"

#include <QPushButton>
#include <QTest>

namespace gradetest {

void typeIntoCell(widgets::DataGrid *grid, const QString &text) {
  testsupport::typeIntoCell(grid, text);
  grid->commitEditing();
}

QStringList rows(const db::Query &q) {
  QStringList out;
  // A closed query gives an empty list, the same as an open one without records; tests that need
  // the difference must check isOpen().
  for (int r = 0; q.isOpen() && r < q.recordCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < q.fieldCount(); ++c) {
      const QVariant v = q.value(r, c);
      // Flags become 1 or 0, so an absent student's row ends in "|0|0|1".
      cells << (v.typeId() == QMetaType::Bool ? QString::number(v.toBool())
                                              : db::Query::displayText(v));
    }
    out << cells.join(u'|');
  }
  return out;
}

void openFunction(GradeEnv &env, const QString &function) {
  env.fixture.dialogs.onModal = nullptr;
  app::ctx().windows().runFunction(function);
}

void choose(widgets::ComboBox *box, const QString &text) {
  // Empty text clears the choice. A text that is not in the list does so too, because findText()
  // then returns -1.
  box->setCurrentIndex(text.isEmpty() ? -1 : box->findText(text));
}

void chooseClassSet(widgets::ComboBox *classes, widgets::ComboBox *periods,
                    widgets::ComboBox *examTypes, const QString &className, const QString &period,
                    const QString &examType) {
  choose(classes, className);
  choose(periods, period);
  choose(examTypes, examType);
}

// "choice" is the position of the case in the list, counted from 0. Tests use it as an index into
// their array of boxes, so both must keep the same order.
void choiceTable(const char *text, std::initializer_list<std::pair<const char *, QString>> cases) {
  QTest::addColumn<int>("choice");
  QTest::addColumn<QString>(text);
  int i = 0;
  for (const auto &[name, value] : cases)
    QTest::newRow(name) << i++ << value;
}

void chooseClasses(GradeEnv &env, TdkmcForm *ranking, const QStringList &classes) {
  auto *choice = app::window<TxzbjForm>();
  // Has to be set before the click below, which brings up the dialog. It captures locals by
  // reference, so it is removed again before they go out of scope.
  env.fixture.dialogs.onModal = [&](QDialog *d) {
    if (d == choice)
      for (const QString &c : classes) {
        // Compares with the whole row text, which equals a class name only while the query yields
        // a single field. Names not found are skipped silently.
        const int row = int(rows(*app::dm().ADODS_bjmc1).indexOf(c));
        if (row >= 0)
          choice->DBGrid1->clicked(choice->DBGrid1->model()->index(row, 0));
      }
    return 0;
  };
  ranking->BitBtn3->click();
  env.fixture.dialogs.onModal = nullptr;
}

void classSetRefusals() {
  choiceTable("message", {{"class", u"班级名称不能为空！"_s},
                          {"period", u"时间段不能为空！"_s},
                          {"type", u"考试类型不能为空！"_s}});
}

} // namespace gradetest
