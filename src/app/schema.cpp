#include "app/schema.h"

#include "platform/db/connection.h"
#include "platform/db/engine.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <QSet>

namespace schema {

namespace {

// Compact column lists: the key column, when there is one, is added by key().
Column a(const char16_t *name) { return {QString::fromUtf16(name), Kind::AutoNumber}; }
Column t(const char16_t *name) { return {QString::fromUtf16(name), Kind::Text}; }
Column i(const char16_t *name) { return {QString::fromUtf16(name), Kind::Integer}; }
Column n(const char16_t *name) { return {QString::fromUtf16(name), Kind::Number}; }
Column d(const char16_t *name) { return {QString::fromUtf16(name), Kind::Date}; }
Column b(const char16_t *name) { return {QString::fromUtf16(name), Kind::Bool}; }

// A table whose rows are addressed by the autonumber [编号].
Table keyed(const char16_t *name, QList<Column> columns) {
  columns.prepend(a(u"编号"));
  return {QString::fromUtf16(name), std::move(columns)};
}
// A table without a key column (settings, operators).
Table plain(const char16_t *name, QList<Column> columns) {
  return {QString::fromUtf16(name), std::move(columns)};
}
// A scratch or result table, without a key, one seat's own.
Table scratch(const char16_t *name, QList<Column> columns) {
  return {QString::fromUtf16(name), std::move(columns), true};
}

QList<Table> buildTables() {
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

      // Classes and their classifying lists.
      keyed(u"班级", {t(u"班级编号"), t(u"班级名称"), t(u"年段"), t(u"班主任"), t(u"类别"),
                      i(u"班级人数"), t(u"系组"), t(u"备注")}),
      keyed(u"班级类别", {t(u"类别")}),
      keyed(u"班级系组", {t(u"系组")}),

      // Courses, dormitories, departments.
      keyed(u"课程", {t(u"课程编号"), t(u"课程名称"), t(u"类型"), t(u"备注")}),
      keyed(u"宿舍", {t(u"宿舍号"), t(u"宿舍电话"), i(u"人数"), t(u"备注")}),
      keyed(u"部门", {t(u"部门编号"), t(u"部门名称"), i(u"人数"), t(u"备注")}),

      // One-column choice lists.
      keyed(u"考勤类型", {t(u"考勤类型")}),
      keyed(u"考试类型", {t(u"考试类型")}),
      keyed(u"时间段", {t(u"时间段")}),

      // The staff file.
      keyed(u"员工档案",
            {t(u"员工编号"),   t(u"姓名"),       t(u"性别"),       t(u"部门编号"), t(u"部门名称"),
             t(u"身份"),       d(u"出生日期"),   i(u"年龄"),       t(u"民族"),     t(u"家庭住址"),
             t(u"联系电话"),   t(u"籍贯"),       t(u"户籍所在地"), t(u"政治面貌"), t(u"婚否"),
             t(u"职称等级"),   t(u"学历"),       t(u"毕业学校"),   d(u"毕业日期"), t(u"证件名称"),
             t(u"证件号码"),   d(u"被聘日期"),   t(u"主要职务"),   t(u"其它兼职"), t(u"任课班级"),
             t(u"任课主科目"), t(u"任课副科目"), t(u"任课科目三"), t(u"办公电话"), t(u"其它电话"),
             t(u"简历"),       t(u"备注")}),

      // The student file, keyed by the student number.
      plain(u"学生档案",
            {t(u"学籍号"),   d(u"入学时间"), t(u"姓名"),     t(u"性别"),     t(u"当前状态"),
             d(u"出生日期"), i(u"年龄"),     t(u"民族"),     t(u"籍贯"),     t(u"身体状况"),
             t(u"政治面貌"), t(u"家长姓名"), t(u"家庭地址"), t(u"联系电话"), t(u"宿舍号"),
             t(u"宿舍电话"), t(u"所在班级"), i(u"年段"),     t(u"备注"),     t(u"照片")}),

      // Event records.
      keyed(u"员工变动",
            {t(u"员工编号"), t(u"姓名"), t(u"变动类型"), d(u"变动日期"), t(u"原位置"), t(u"新位置"),
             d(u"辞职日期"), t(u"辞职原因"), d(u"解聘日期"), t(u"解聘原因"), t(u"备注")}),
      keyed(u"学生变动",
            {t(u"学籍号"), t(u"姓名"), t(u"班级名称"), t(u"变动类型"), d(u"变动日期"), t(u"原位置"),
             t(u"新位置"), d(u"逃学日期"), t(u"逃学原因"), d(u"休学起始日期"), d(u"休学截止日期"),
             t(u"休学原因"), d(u"复学日期"), t(u"复学编入班级"), d(u"转学日期"), t(u"转学原因"),
             t(u"转至学校"), d(u"退学日期"), t(u"退学原因")}),
      keyed(u"员工考勤", {t(u"员工编号"), t(u"姓名"), t(u"部门编号"), t(u"部门名称"), d(u"日期"),
                          t(u"考勤类型"), i(u"天数"), t(u"备注")}),
      keyed(u"学生考勤", {t(u"学籍号"), t(u"姓名"), t(u"所在班级"), d(u"日期"), t(u"考勤类型"),
                          i(u"天(节)数"), t(u"备注")}),
      keyed(u"员工培训",
            {t(u"员工编号"), t(u"姓名"), d(u"培训起始日期"), d(u"培训截止日期"), t(u"培训项目"),
             t(u"培训地点"), d(u"业务考核日期"), t(u"考核项目"), n(u"考核成绩")}),
      keyed(u"学生体检",
            {t(u"学籍号"), t(u"姓名"), t(u"所在班级"), d(u"体检日期"), n(u"身高"), n(u"体重"),
             t(u"血型"), n(u"左眼视力"), n(u"右眼视力"), t(u"疾病"), t(u"备注")}),
      keyed(u"任课", {t(u"员工编号"), t(u"姓名"), t(u"班级编号"), t(u"班级名称"), t(u"课程编号"),
                      t(u"课程名称"), t(u"备注")}),
      keyed(u"员工奖惩",
            {t(u"员工编号"), t(u"姓名"), d(u"日期"), t(u"奖惩类型"), t(u"原因或内容"), t(u"备注")}),
      keyed(u"学生奖惩", {t(u"学籍号"), t(u"姓名"), t(u"所在班级"), d(u"日期"), t(u"奖惩类型"),
                          t(u"原因或内容"), t(u"备注")}),
      keyed(u"学生报名", {t(u"姓名"), t(u"身份证号码"), t(u"班级"), n(u"学费"), n(u"考核费")}),
      keyed(u"支出费用",
            {d(u"支出时间"), n(u"课时费"), n(u"机房使用费"), n(u"教室使用费"), n(u"考核费"),
             n(u"鉴定费"), n(u"餐费"), n(u"场地费"), n(u"车费"), n(u"广告宣传费"), n(u"其它费用")}),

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

const QList<Table> &tables() {
  static const QList<Table> all = buildTables();
  return all;
}

const Table *table(const QString &name) {
  static const QHash<QString, const Table *> byName = [] {
    QHash<QString, const Table *> h;
    for (const Table &tb : tables())
      h.insert(tb.name, &tb);
    return h;
  }();
  return byName.value(name, nullptr);
}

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

const QList<Object> &objects() {
  static const QList<Object> all = [] {
    QList<Object> out;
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
    return out;
  }();
  return all;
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
