/*
 * Sets up the program's queries over a single connection and keeps two of them for statements
 * given at run time. The constructor gives the fixed queries their SQL, then makes the lists'
 * datasets from the function table and binds the named members to them; each query passes through
 * make(), which also records it for dataset(). change() and listValues() each reuse one query, so
 * a call replaces the statement and result of the one before. Nothing here opens the connection:
 * startup() does that later.
 */
#include "app/schoolmsDM.h"

#include "app/functions.h"
#include "app/schema.h"

#include <QComboBox>

TschoolmsDMForm::TschoolmsDMForm(QObject *parent) : QObject(parent) {
  setObjectName(QStringLiteral("schoolmsDMForm"));
  // Made first because make() passes this connection to each query it creates.
  mainADOC = new db::Connection(this);
  mainADOC->setObjectName(QStringLiteral("mainADOC"));
  mainADOC->setScratchTables(schema::scratchStatements());
  // Starts without a statement, as ADODS_list does; change() and listValues() set one before each
  // run.
  ADOQ_change = make("ADOQ_change", QString());
  ADODS_list = make("ADODS_list", QString());
  ADODS_gzqx = make("ADODS_gzqx", QStringLiteral(u"select * from [操作权限集合表]"));
  ADOQ_findsamery =
      make("ADOQ_findsamery", QStringLiteral(u"select * from [操作人员] where [操作人员]=:czry"));
  // The permission window lists operators and functions in table order (the
  // order they were added), not in the order of the indexes over their names.
  ADODS_gzry = make("ADODS_gzry", QStringLiteral(u"select [操作人员] from [操作人员] where "
                                                 u"[操作人员]<>'cpei' order by ") +
                                      db::rowIdentity());
  ADOQ_czqx = make("ADOQ_czqx",
                   QStringLiteral(u"select [操作人员],[系统功能类别],[系统功能名称],[操作权限] "
                                  u"from [工作人员操作权限] where [操作人员]=:czry order by ") +
                       db::rowIdentity());
  // Same statement as ADOQ_findsamery in a query of its own, so one look-up does not disturb the
  // parameter or result of the other.
  ADOQ_findkey =
      make("ADOQ_findkey", QStringLiteral(u"select * from [操作人员] where [操作人员]=:czry"));
  // The category is not part of this look-up, so a function name must be unique across categories
  // for an operator to get a single row back.
  ADOQ_findgzqx =
      make("ADOQ_findgzqx", QStringLiteral(u"select [操作权限] from [工作人员操作权限] where "
                                           u"[操作人员]=:czry and [系统功能名称]=:mc"));
  ADODS_lb = make("ADODS_lb", QStringLiteral(u"select * from [班级类别]"));
  ADODS_xz = make("ADODS_xz", QStringLiteral(u"select * from [班级系组]"));
  ADODS_kcmc = make("ADODS_kcmc", QStringLiteral(u"select [课程名称] from [课程]"));
  ADODS_kqlx = make("ADODS_kqlx", QStringLiteral(u"select * from [考勤类型]"));
  ADODS_kslx = make("ADODS_kslx", QStringLiteral(u"select * from [考试类型]"));
  ADODS_sjd = make("ADODS_sjd", QStringLiteral(u"select * from [时间段]"));
  ADODS_listxsda = make("ADODS_listxsda", QStringLiteral(u"select * from [学生档案]"));
  ADOQ_xsdaxx =
      make("ADOQ_xsdaxx", QStringLiteral(u"select * from [学生档案] where [学籍号]=:xjh"));
  ADOQ_xsdabj =
      make("ADOQ_xsdabj", QStringLiteral(u"select * from [学生档案] where [所在班级]=:szbj"));
  // Limited to students whose state is 在校; ADOQ_xsdabj returns the class whatever their state.
  ADOQ_xsmd = make(
      "ADOQ_xsmd",
      QStringLiteral(
          u"select [学籍号],[姓名] from [学生档案] where [所在班级]=:szbj and [当前状态]='在校'"));
  ADODS_tmpxscj = make("ADODS_tmpxscj", QStringLiteral(u"select * from [临时学生成绩]"));
  ADOQ_findxsxxcj =
      make("ADOQ_findxsxxcj",
           QStringLiteral(u"select [成绩],[补考成绩],[缺考标志] from [学生成绩] where "
                          u"[学籍号]=:xjh and [科目]=:km and [时间段]=:sjd and [考试类型]=:kslx"));
  ADOQ_xscjxx =
      make("ADOQ_xscjxx", QStringLiteral(u"select [时间段],[科目],[考试类型],[成绩],[补考成绩] "
                                         u"from [学生成绩] where [学籍号]=:xjh order by [时间段]"));
  ADODS_fzsz = make("ADODS_fzsz", QStringLiteral(u"select * from [及格分优秀分设置]"));
  ADOQ_findfz =
      make("ADOQ_findfz",
           QStringLiteral(u"select [及格分],[优秀分] from [及格分优秀分设置] where [科目]=:km"));
  ADODS_cjtj = make("ADODS_cjtj", QStringLiteral(u"select * from [班级成绩统计表]"));
  ADOQ_cjtjxx =
      make("ADOQ_cjtjxx",
           QStringLiteral(u"select [成绩],[缺考标志] from [学生成绩] where [班级名称]=:bjmc and "
                          u"[时间段]=:sjd and [考试类型]=:kslx and [科目]=:km"));
  ADODS_bjgmd = make("ADODS_bjgmd", QStringLiteral(u"select * from [不及格名单]"));
  ADOQ_findxscj =
      make("ADOQ_findxscj",
           QStringLiteral(u"select [姓名],[科目],[成绩],[缺考标志] from [学生成绩] where "
                          u"[班级名称]=:bjmc and [时间段]=:sjd and [考试类型]=:kslx"));
  ADODS_bjmc1 = make("ADODS_bjmc1", QStringLiteral(u"select * from [选择班级1]"));
  ADODS_bjmc2 = make("ADODS_bjmc2", QStringLiteral(u"select * from [选择班级2]"));
  ADODS_xzbj = make("ADODS_xzbj", QStringLiteral(u"select * from [选择班级2]"));
  ADODS_dkmc = make("ADODS_dkmc", QStringLiteral(u"select * from [单科成绩名次表]"));
  ADODS_zfmc = make("ADODS_zfmc", QStringLiteral(u"select * from [总分成绩名次表]"));
  // The mark is a REAL column, so 100 sorts ahead of 95.5, which text order would reverse. Equal
  // marks come in no fixed order.
  ADODS_tmpdkmc = make("ADODS_tmpdkmc",
                       QStringLiteral(u"select * from [临时单科成绩名次表] order by [分数] DESC"));
  ADODS_tmpzfmc = make("ADODS_tmpzfmc",
                       QStringLiteral(u"select * from [临时总分成绩名次表] order by [总分] DESC"));
  ADOQ_xsmdkm = make(
      "ADOQ_xsmdkm",
      QStringLiteral(u"select [学籍号],[姓名],[成绩],[缺考标志] from [学生成绩] where "
                     u"[时间段]=:sjd and [考试类型]=:kslx and [科目]=:km and [班级名称]=:bjmc"));
  // Unlike ADOQ_findxsxxcj this has no subject condition: it returns the student's marks in all
  // subjects of the period and exam type, without saying which subject a row belongs to.
  ADOQ_findxjhcj = make("ADOQ_findxjhcj",
                        QStringLiteral(u"select [成绩],[补考成绩],[缺考标志] from [学生成绩] where "
                                       u"[学籍号]=:xjh and [时间段]=:sjd and [考试类型]=:kslx"));
  ADOQ_cjtzd =
      make("ADOQ_cjtzd", QStringLiteral(u"select [科目],[成绩] from [学生成绩] where [学籍号]=:xjh "
                                        u"and [时间段]=:sjd and [考试类型]=:kslx"));
  ADODS_tzdmd = make("ADODS_tzdmd", QStringLiteral(u"select * from [成绩通知单名单]"));
  // The lists' datasets, as the function table states them.
  for (const app::FunctionInfo &f : app::functions())
    if (!f.dataset.isEmpty())
      make(f.dataset, f.datasetSql());
// Turns the member's own name into the dataset name to look for, so the function table must spell
// it exactly the same; otherwise the member becomes nullptr. The loop above has to run first:
// dataset() would make a missing query itself, and the loop would then add a second one of that
// name.
#define BIND(member) member = dataset(QStringLiteral(#member))
  BIND(ADODS_bjdj);
  BIND(ADODS_kcdj);
  BIND(ADODS_ssdj);
  BIND(ADODS_bmdj);
  BIND(ADODS_ygda);
  BIND(ADODS_xsda);
  BIND(ADODS_ygbd);
  BIND(ADODS_xsbd);
  BIND(ADODS_ygkq);
  BIND(ADODS_xskq);
  BIND(ADODS_ygpx);
  BIND(ADODS_xstj);
  BIND(ADODS_rkgl);
  BIND(ADODS_ygjc);
  BIND(ADODS_xsjc);
  BIND(ADODS_xsbm);
  BIND(ADODS_zcfy);
#undef BIND
  // Permission rows are edited in the grid and written together.
  ADOQ_czqx->setBatchMode(true);
}

// Does not check whether the name is taken; dataset() would go on returning the first query made
// under it.
db::Query *TschoolmsDMForm::make(const QString &name, const QString &sql) {
  auto *q = new db::Query(mainADOC, name, this);
  q->setSQL(sql);
  m_datasets.push_back(q);
  return q;
}

// Searches the queries already made, then the function table. A query made by the fallback is
// recorded, so the next call for that name returns the same object.
db::Query *TschoolmsDMForm::dataset(const QString &name) {
  for (db::Query *q : m_datasets)
    if (q->objectName() == name)
      return q;
  // The list of a function added after the module was made.
  if (const app::FunctionInfo *f = app::functionWithDataset(name))
    return make(f->dataset, f->datasetSql());
  return nullptr;
}

// Parameters are set after the statement because their names refer to it. An exception from the
// query is not caught here and reaches the caller.
int TschoolmsDMForm::change(const QString &sql, const QList<std::pair<QString, QVariant>> &params) {
  ADOQ_change->close();
  ADOQ_change->setSQL(sql);
  for (const auto &[name, value] : params)
    ADOQ_change->setParam(name, value);
  return ADOQ_change->execSQL();
}

QStringList TschoolmsDMForm::listValues(const QString &sql) {
  QStringList out;
  // An earlier call that threw before its own close() may have left the query open.
  ADODS_list->close();
  ADODS_list->setSQL(sql);
  ADODS_list->open();
  // eof() is tested before the first read, so a statement without rows gives an empty list.
  // Duplicates are kept.
  for (ADODS_list->first(); !ADODS_list->eof(); ADODS_list->next())
    out << db::Query::displayText(ADODS_list->field(0));
  ADODS_list->close();
  return out;
}

// The list is emptied before the query runs, so it stays empty if the statement throws.
void TschoolmsDMForm::fillList(QComboBox *list, const QString &sql) {
  list->clear();
  list->addItems(listValues(sql));
}
