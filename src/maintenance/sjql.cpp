/*
 * Empties a fixed list of tables when the window's button is pressed. BitBtn1Click walks
 * clearedTables() and sends one unconditional Delete per name through the data module, inside a
 * transaction on the main connection. The window is accepted only after the commit; a db::Error
 * shows its operator text and leaves the window open for another try.
 */
#include "maintenance/sjql.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "app/ysgc.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"

TsjqlForm::TsjqlForm(QWidget *parent)
    : MemoForm(QStringLiteral("数据清理"), QStringLiteral("开始清理"),
               {QStringLiteral("    "), QStringLiteral("    系统数据只能清理一次，请慎重使"),
                QStringLiteral("用本功能。本功能负责清理档案管理、"),
                QStringLiteral("人事变动、学生成绩、考勤管理和其它"),
                QStringLiteral("管理等信息，而基本信息则保留，如需"),
                QStringLiteral("清理请用户自行删除。")},
               parent) {}

const QStringList &TsjqlForm::clearedTables() {
  static const QStringList tables = {
      QStringLiteral("任课"),     QStringLiteral("学生变动"), QStringLiteral("学生成绩"),
      QStringLiteral("学生档案"), QStringLiteral("学生奖惩"), QStringLiteral("学生考勤"),
      QStringLiteral("学生体检"), QStringLiteral("员工变动"), QStringLiteral("员工档案"),
      QStringLiteral("员工奖惩"), QStringLiteral("员工考勤"), QStringLiteral("员工培训"),
      QStringLiteral("学生报名"), QStringLiteral("支出费用")};
  return tables;
}

void TsjqlForm::BitBtn1Click() {
  app::ProgressNotice progress(QStringLiteral("清理数据"),
                               QStringLiteral("正在清理，请稍候......"));
  TschoolmsDMForm &dm = app::dm();
  // All fourteen deletions or none: a failure rolls back the ones before it.
  try {
    db::Transaction t(*dm.mainADOC);
    // A table name cannot be a bound parameter, so it goes into the text; names come only from the
    // fixed list, and none holds a bracket.
    for (const QString &table : clearedTables())
      dm.change(QStringLiteral("Delete From [%1]").arg(table));
    t.commit();
  } catch (const db::Error &e) {
    progress.finish();
    dialogs::error(this, db::operatorText(e.message()));
    return;
  }
  progress.finish();
  dialogs::notice(this, QStringLiteral("数据清理完毕！"));
  accept();
}
