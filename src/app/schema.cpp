#include "app/schema.h"

#include "app/functions.h"
#include "platform/db/connection.h"
#include "platform/db/engine.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <QSet>

namespace schema {

namespace {

using namespace columns;

// The tables of the system's own; the lists' tables come with their
// functions (app/functions.cpp).
QList<Table> ownTables() {
  return {
      // School information: exactly one row, all text.
      plain(u"用户信息", {t(u"用户名称"), t(u"联系电话"), t(u"电子邮箱"), t(u"公司网址"),
                          t(u"联系地址"), t(u"图片路径")}),

      // Operators and permissions.
      plain(u"操作人员", {t(u"操作人员"), t(u"操作密码")}),
      // Wrong passwords in a row per operator, and when the last one was
      // typed (milliseconds since 1970), so that the wait between guesses
      // holds across windows, seats and restarts.
      plain(u"登录失败", {t(u"操作人员"), i(u"失败次数"), n(u"最后失败时间")}),
      plain(u"工作人员操作权限",
            {t(u"操作人员"), t(u"系统功能类别"), t(u"系统功能名称"), b(u"操作权限")}),
      plain(u"操作权限集合表", {t(u"系统功能类别"), t(u"系统功能名称")}),

      // One-column choice lists: the classes' categories and groups, the
      // kinds of attendance and exam, the periods.
      keyed(u"班级类别", {t(u"类别")}),
      keyed(u"班级系组", {t(u"系组")}),
      keyed(u"考勤类型", {t(u"考勤类型")}),
      keyed(u"考试类型", {t(u"考试类型")}),
      keyed(u"时间段", {t(u"时间段")}),

      // Grades: the grade table is addressed by grade set, never by a key.
      plain(u"学生成绩", {t(u"学籍号"), t(u"姓名"), t(u"班级名称"), t(u"科目"), t(u"时间段"),
                          t(u"考试类型"), n(u"成绩"), n(u"补考成绩"), b(u"缺考标志")}),
      scratch(u"临时学生成绩", {t(u"学籍号"), t(u"姓名"), t(u"科目"), t(u"考试类型"), n(u"成绩"),
                                n(u"补考成绩"), b(u"缺考标志")}),
      keyed(u"及格分优秀分设置", {t(u"科目"), n(u"及格分"), n(u"优秀分")}),
      scratch(u"班级成绩统计表",
              {t(u"科目"), i(u"考试人次"), i(u"缺考人次"), n(u"最高分"), n(u"最低分"),
               n(u"平均成绩"), i(u"不及格人数"), t(u"不及格率"), i(u"优秀人数"), t(u"优秀率")}),
      scratch(u"不及格名单", {t(u"科目"), t(u"不及格名单"), n(u"成绩")}),
      scratch(u"单科成绩名次表",
              {i(u"名次"), t(u"学籍号"), t(u"姓名"), t(u"所在班级"), n(u"分数")}),
      scratch(u"总分成绩名次表",
              {i(u"名次"), t(u"学籍号"), t(u"姓名"), t(u"所在班级"), n(u"总分"), n(u"平均分")}),
      scratch(u"临时单科成绩名次表", {t(u"学籍号"), t(u"姓名"), t(u"所在班级"), n(u"分数")}),
      scratch(u"临时总分成绩名次表",
              {t(u"学籍号"), t(u"姓名"), t(u"所在班级"), n(u"总分"), n(u"平均分")}),
      scratch(u"选择班级1", {t(u"班级名称")}),
      scratch(u"选择班级2", {t(u"班级名称")}),
      scratch(u"成绩通知单名单", {t(u"名单")}),
  };
}

QString bracket(const QString &identifier) { return u'[' + identifier + u']'; }

// The look-ups the system runs often: permission checks at every function,
// a class's roster, grade sets, a student's grades, marks per subject.
struct IndexSpec {
  const char16_t *name;
  const char16_t *table;
  QList<const char16_t *> columns;
};
const QList<IndexSpec> &indexSpecs() {
  static const QList<IndexSpec> specs = {
      {u"ix_操作人员_操作人员", u"操作人员", {u"操作人员"}},
      {u"ix_工作人员操作权限_操作人员", u"工作人员操作权限", {u"操作人员", u"系统功能名称"}},
      {u"ix_学生档案_所在班级", u"学生档案", {u"所在班级", u"当前状态"}},
      // A student's grades (the grade query orders them by period; entry,
      // rankings and slips look up one subject, period and exam type).
      {u"ix_学生成绩_学籍号", u"学生成绩", {u"学籍号", u"时间段", u"考试类型", u"科目"}},
      // A class's grade sets: statistics and failing lists read a class's
      // period and exam type, per subject; a save replaces rows of one set.
      {u"ix_学生成绩_成绩组", u"学生成绩", {u"班级名称", u"时间段", u"考试类型", u"科目"}},
      {u"ix_及格分优秀分设置_科目", u"及格分优秀分设置", {u"科目"}},
      {u"ix_支出费用_支出时间", u"支出费用", {u"支出时间"}},
  };
  return specs;
}

} // namespace

namespace {
// The catalogue as it stands for the functions declared so far: built again
// when a function is added.
struct Catalogue {
  QList<Table> tables;
  QHash<QString, const Table *> byName;
  qsizetype functions = -1;
};
const Catalogue &catalogue() {
  static Catalogue c;
  const QList<app::FunctionInfo> &fs = app::functions();
  if (c.functions != fs.size()) {
    c.tables = ownTables();
    for (const app::FunctionInfo &f : fs)
      if (!f.table.name.isEmpty())
        c.tables.push_back(f.table);
    c.byName.clear();
    for (const Table &tb : c.tables)
      c.byName.insert(tb.name, &tb);
    c.functions = fs.size();
  }
  return c;
}
} // namespace

const QList<Table> &tables() { return catalogue().tables; }

const Table *table(const QString &name) { return catalogue().byName.value(name, nullptr); }

QString sqlType(Kind kind) {
  switch (kind) {
  case Kind::AutoNumber:
    return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
  case Kind::Text:
    return QStringLiteral("TEXT");
  case Kind::Integer:
    return QStringLiteral("INTEGER");
  case Kind::Number:
    return QStringLiteral("REAL");
  case Kind::Date:
    return QStringLiteral("DATE");
  case Kind::Bool:
    return QStringLiteral("BOOLEAN");
  }
  return QStringLiteral("TEXT");
}

namespace {

// A table or index of the schema: its name and the statement that makes it.
struct Object {
  QString name;
  QString sql;
  bool scratch = false; // a scratch table, each seat's own on the server
};

QList<Object> objects() {
  QList<Object> out;
  {
    for (const Table &tb : tables()) {
      QStringList cols;
      for (const Column &c : tb.columns)
        cols << bracket(c.name) + u' ' + sqlType(c.kind);
      out.push_back({tb.name,
                     QStringLiteral("CREATE TABLE ") + bracket(tb.name) + QStringLiteral(" (") +
                         cols.join(QStringLiteral(", ")) + u')',
                     tb.scratch});
    }
    // Registration creates students with an empty number, so the number is
    // unique only among the students that have one.
    out.push_back(
        {QStringLiteral(u"ux_学生档案_学籍号"),
         QStringLiteral(u"CREATE UNIQUE INDEX [ux_学生档案_学籍号] ON [学生档案]([学籍号]) "
                        u"WHERE [学籍号] IS NOT NULL AND [学籍号]<>''")});
    for (const IndexSpec &ix : indexSpecs()) {
      QStringList cols;
      for (const char16_t *c : ix.columns)
        cols << bracket(QString::fromUtf16(c));
      const QString name = QString::fromUtf16(ix.name);
      out.push_back({name, QStringLiteral("CREATE INDEX ") + bracket(name) +
                               QStringLiteral(" ON ") + bracket(QString::fromUtf16(ix.table)) +
                               u'(' + cols.join(u',') + u')'});
    }
  }
  return out;
}

// The statements that bring a database holding `stored` up to the schema:
// the tables and indexes it lacks made, the columns its tables lack added
// (each to its rows as NULL). The scratch tables are left out where they
// belong to each connection.
QStringList missingStatements(const db::StoredSchema &stored, bool scratchPerConnection) {
  QStringList out;
  for (const Object &o : objects()) {
    if (o.scratch && scratchPerConnection)
      continue;
    if (!stored.columns.contains(o.name) && !stored.indexes.contains(o.name))
      out << o.sql;
  }
  for (const Table &tb : tables()) {
    const auto it = stored.columns.constFind(tb.name);
    if (it == stored.columns.cend())
      continue;
    for (const Column &c : tb.columns)
      if (!it->contains(c.name))
        out << QStringLiteral("ALTER TABLE ") + bracket(tb.name) + QStringLiteral(" ADD COLUMN ") +
                   bracket(c.name) + u' ' + sqlType(c.kind);
  }
  return out;
}

} // namespace

QStringList createStatements(bool server) {
  QStringList out;
  for (const Object &o : objects())
    if (!server || !o.scratch)
      out << o.sql;
  return out;
}

QStringList scratchStatements() {
  QStringList out;
  for (const Object &o : objects())
    if (o.scratch)
      out << o.sql;
  return out;
}

QStringList autonumberResetStatements() {
  QStringList out;
  for (const Table &tb : tables())
    if (!tb.scratch && tb.columns.first().kind == Kind::AutoNumber)
      out << QStringLiteral("select setval(pg_get_serial_sequence('%1', '%2'), "
                            "coalesce(max([%2]), 0) + 1, false) from [%3]")
                 .arg(QString(u'"' + tb.name + u'"'), tb.columns.first().name, tb.name);
  return out;
}

int version() { return 1; }

void create(db::Connection &c) {
  db::Engine &e = c.engine();
  for (const QString &sql : createStatements(e.scratchPerConnection()))
    c.execute(sql);
  e.setSchemaVersion(version());
}

bool needsUpgrade(db::Connection &c) {
  db::Engine &e = c.engine();
  const db::StoredSchema stored = e.storedSchema();
  return stored.version < version() ||
         !missingStatements(stored, e.scratchPerConnection()).isEmpty();
}

bool upgrade(db::Connection &c) {
  db::Engine &e = c.engine();
  db::Transaction tx(c);
  const db::StoredSchema stored = e.storedSchema();
  const QStringList missing = missingStatements(stored, e.scratchPerConnection());
  if (missing.isEmpty() && stored.version >= version())
    return false;
  for (const QString &sql : missing)
    c.execute(sql);
  if (stored.version < version())
    e.setSchemaVersion(version());
  tx.commit();
  return true;
}

} // namespace schema
