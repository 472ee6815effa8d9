#pragma once
// A started program on a fresh database with the super user signed in, the
// choice lists holding exactly the rows a grade test states, and students
// written straight into [学生档案].
#include "support/appfixture.h"

#include <QStringList>

namespace gradetest {

struct GradeEnv {
  testsupport::AppFixture fixture;

  // Classes 一班 and 二班, courses 语文 and 数学, periods 2024上 and 2024下,
  // exam types 期中 and 期末; no marks rows.
  bool start();
  void exec(const QString &sql, const QList<std::pair<QString, QVariant>> &params = {});
  void student(const QString &number, const QString &name, const QString &className,
               const QString &status = QStringLiteral(u"在校"),
               const QString &sex = QStringLiteral(u"男"));
  // A stored grade row.
  void grade(const QString &number, const QString &name, const QString &className,
             const QString &subject, const QString &period, const QString &examType, double score,
             double makeUp = 0, bool absent = false);
  // Rows of [学生成绩] as "学籍号|姓名|班级|科目|时间段|考试类型|成绩|补考|缺考", sorted.
  static QStringList grades();
  // The messages shown so far, then forgotten.
  QStringList takeMessages();
};

} // namespace gradetest

class TdkmcForm;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
class ComboBox;
} // namespace widgets

namespace gradetest {
// Types into the current cell's editor as an operator would and leaves it.
void typeIntoCell(widgets::DataGrid *grid, const QString &text);
// The visible rows of a dataset, columns joined by '|' (yes/no as 1 and 0).
QStringList rows(const db::Query &q);
// Runs a main-window function of the signed-in super user; its window is
// prepared and its modal showing returns at once.
void openFunction(GradeEnv &env, const QString &function);
// Picks the entry of a list by its text (empty: no entry).
void choose(widgets::ComboBox *box, const QString &text);
// Runs a main-window function and returns its window, prepared.
template <class W> W *openWindow(GradeEnv &env, const QString &function) {
  openFunction(env, function);
  return app::window<W>();
}
// Picks the class, time period and exam type of a window's three lists.
void chooseClassSet(widgets::ComboBox *classes, widgets::ComboBox *periods,
                    widgets::ComboBox *examTypes, const QString &className,
                    const QString &period = QStringLiteral(u"2024上"),
                    const QString &examType = QStringLiteral(u"期中"));
// A data table over a window's choice lists: "choice", the index of the list
// a case is about, and a text per case in the column `text`.
void choiceTable(const char *text, std::initializer_list<std::pair<const char *, QString>> cases);
// The classes of a ranking chosen through the choice window, as an operator
// clicks them.
void chooseClasses(GradeEnv &env, TdkmcForm *ranking, const QStringList &classes);
// The class, time period and exam type left empty in turn, with their
// messages ("choice", "message").
void classSetRefusals();
} // namespace gradetest
