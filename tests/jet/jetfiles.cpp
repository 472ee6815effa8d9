/*
 * Builds Jet files for tests and proves each one by reading it back with MDB Tools' command-line
 * programs. mdbTool runs one program and returns its output, and mdbExport parses the CSV of one
 * table into rows of values. writeChecked writes a file, then compares table names, column names
 * and cells with what it was given. The cells meet as text: exported() turns a written value into
 * the form mdb-export prints, so the two must change together. oldSchool supplies a list of tables
 * that can be written this way.
 */
#include "jetfiles.h"

#include <QDate>
#include <QProcess>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
namespace jetw = testsupport::jetw;

namespace jettest {

// Blocks until the program ends, for at most two minutes. A crash is reported as -1, so a caller
// that tests for 0 catches it along with an ordinary failure.
QString mdbTool(const QString &program, const QStringList &args, int *exitCode,
                const QString &jet3Charset) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // An inherited value is dropped first, so the result depends on the argument alone and not on
  // the shell that runs the tests.
  env.remove(u"MDB_JET3_CHARSET"_s);
  if (!jet3Charset.isEmpty())
    env.insert(u"MDB_JET3_CHARSET"_s, jet3Charset);
  p.setProcessEnvironment(env);
  p.start(program, args);
  p.waitForFinished(120000);
  if (exitCode)
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromUtf8(p.readAllStandardOutput());
}

QList<QVariantList> mdbExport(const QString &file, const QString &table,
                              const QString &jet3Charset) {
  // Both date options get the same pattern, so a date without a time is still printed with
  // 00:00:00, the form exported() builds for a QDate.
  const QString csv = mdbTool(u"mdb-export"_s,
                              {u"-D"_s, u"%Y-%m-%d %H:%M:%S"_s, u"-T"_s, u"%Y-%m-%d %H:%M:%S"_s,
                               file, table},
                              nullptr, jet3Charset);
  QList<QVariantList> rows;
  QVariantList row;
  QString field;
  // `quoted` remembers that the current field had quotes, even after they closed; `inQuotes` holds
  // only between them; `any` tells whether the current line has begun.
  bool quoted = false, inQuotes = false, any = false;
  const auto endField = [&] {
    row << (quoted ? QVariant(field) : field.isEmpty() ? QVariant() : QVariant(field));
    field.clear();
    quoted = false;
  };
  for (qsizetype i = 0; i < csv.size(); ++i) {
    const QChar c = csv[i];
    any = true;
    if (inQuotes) {
      // A doubled quote inside quotes stands for one: "a""b" becomes a"b. The second is skipped,
      // or it would be taken for the closing quote.
      if (c == u'"' && i + 1 < csv.size() && csv[i + 1] == u'"') {
        field += u'"';
        ++i;
      } else if (c == u'"') {
        inQuotes = false;
      } else {
        // Commas and line breaks land here too while the quotes are open, so a memo of several
        // lines stays one field.
        field += c;
      }
    } else if (c == u'"') {
      inQuotes = quoted = true;
    } else if (c == u',') {
      endField();
    } else if (c == u'\n') {
      endField();
      rows << row;
      row.clear();
      // Without this reset, output that ends in a line break would gain an extra row holding one
      // NULL.
      any = false;
    } else {
      field += c;
    }
  }
  // A last line without a line break still counts as a row.
  if (any)
    endField(), rows << row;
  if (!rows.isEmpty())
    rows.removeFirst(); // the headings
  return rows;
}

namespace {

// A written value as mdb-export writes it.
QVariant exported(const jetw::Column &c, const QVariant &v) {
  // Comes before the NULL test because a Jet yes/no column has no NULL: a value left out is
  // expected as "0".
  if (c.type == jetw::Type::Bool)
    return v.toBool() ? u"1"_s : u"0"_s;
  // libmdb reads an empty text as no value, as it reads NULL.
  if (!v.isValid() || ((c.type == jetw::Type::Text || c.type == jetw::Type::Memo) &&
                       v.toString().isEmpty()))
    return {};
  switch (c.type) {
  // Money is printed with four decimals. "-0.5" has its dot at 2, becomes "-0.50000" and is cut to
  // 7 characters, "-0.5000"; "0" has no dot and becomes "0.0000". Further decimals are cut off,
  // not rounded.
  case jetw::Type::Money: {
    const QString t = v.toString();
    const qsizetype dot = t.indexOf(u'.');
    return dot < 0 ? t + u".0000"_s : (t + u"0000"_s).left(dot + 5);
  }
  case jetw::Type::Double:
    return QString::asprintf("%.16g", v.toDouble());
  case jetw::Type::DateTime:
    // The "?" is a marker that writeChecked skips, so for such a cell only the row's presence is
    // checked.
    if (v.typeId() == QMetaType::Double)
      return QVariant(u"?"_s); // a stored day count: not compared
    return v.typeId() == QMetaType::QDate
               ? v.toDate().toString(u"yyyy-MM-dd"_s) + u" 00:00:00"_s
               : v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
  default:
    return v.toString();
  }
}

} // namespace

// Goes from names to schema to cells and stops at the first difference with a warning that names
// it. The file stays on disk either way.
bool writeChecked(const QString &path, const QList<jetw::Table> &tables,
                  const jetw::Options &options) {
  jetw::write(path, tables, options);
  int status = 0;
  const QStringList listed =
      mdbTool(u"mdb-tables"_s, {u"-1"_s, path}, &status).split(u'\n', Qt::SkipEmptyParts);
  if (status != 0) {
    qWarning() << "mdb-tables failed on" << path;
    return false;
  }
  const QString ddl = mdbTool(u"mdb-schema"_s, {path}, &status);
  if (status != 0) {
    qWarning() << "mdb-schema failed on" << path;
    return false;
  }
  for (const jetw::Table &t : tables) {
    if (!listed.contains(t.name) || !ddl.contains(u"CREATE TABLE ["_s + t.name + u']')) {
      qWarning() << "MDB Tools do not see the table" << t.name;
      return false;
    }
    // The brackets make the whole name match: [成绩] is not found inside [学生成绩].
    for (const jetw::Column &c : t.columns)
      if (!ddl.contains(u'[' + c.name + u']')) {
        qWarning() << "mdb-schema lacks the column" << t.name << c.name;
        return false;
      }
    const QList<QVariantList> rows = mdbExport(path, t.name);
    // Must come before the cell loop, which runs over the rows read and uses the same index in
    // t.rows.
    if (rows.size() != t.rows.size()) {
      qWarning() << "mdb-export reads" << rows.size() << "rows of" << t.name << "written"
                 << t.rows.size();
      return false;
    }
    for (int r = 0; r < rows.size(); ++r)
      for (int c = 0; c < t.columns.size(); ++c) {
        // value() gives an invalid QVariant past the end of a row, so a written row shorter than
        // the column list counts as NULL there.
        const QVariant want = exported(t.columns[c], t.rows[r].value(c));
        if (want == QVariant(u"?"_s))
          continue;
        const QVariant got = rows[r].value(c);
        // Validity is compared first because a NULL and an empty string have the same toString().
        if (want.isValid() != got.isValid() || want.toString() != got.toString()) {
          qWarning() << "mdb-export reads" << t.name << "row" << r + 1 << t.columns[c].name
                     << got.toString().left(40) << "written" << want.toString().left(40);
          return false;
        }
      }
  }
  return true;
}

QList<jetw::Table> oldSchool() {
  using testsupport::jetRow;
  using testsupport::jetTable;
  QList<jetw::Table> s = testsupport::jetSchoolTables();
  // 13 characters repeated 120 times make 1560.
  const QString longNote = QString(u"三好学生，数学竞赛一等奖。"_s).repeated(120); // on its own page
  const QString longAddress = QString(u"浙江省杭州市西湖区文三路"_s).repeated(25);   // 300 characters

  jetw::Table &school = jetTable(s, u"用户信息"_s);
  school.rows << jetRow(school, {{u"用户名称"_s, u"禾鸣实验学校"_s},
                                 {u"联系电话"_s, u"0571-88012345"_s},
                                 {u"图片路径"_s, u"D:\\背景\\校园.jpg"_s}});

  jetw::Table &ops = jetTable(s, u"操作人员"_s);
  // The second field comes plain, with a leading and an inner space that trimming would damage,
  // and not given at all.
  ops.rows << jetRow(ops, {{u"操作人员"_s, u"cpei"_s}, {u"操作密码"_s, u"9742"_s}})
           << jetRow(ops, {{u"操作人员"_s, u"王老师"_s}, {u"操作密码"_s, u" ab c1"_s}})
           << jetRow(ops, {{u"操作人员"_s, u"教务处"_s}});
  jetw::Table &rights = jetTable(s, u"工作人员操作权限"_s);
  rights.rows << jetRow(rights, {{u"操作人员"_s, u"王老师"_s},
                                 {u"系统功能类别"_s, u"档案管理"_s},
                                 {u"系统功能名称"_s, u"学生档案基本信息"_s},
                                 {u"操作权限"_s, true}})
              << jetRow(rights, {{u"操作人员"_s, u"王老师"_s},
                                 {u"系统功能类别"_s, u"系统维护"_s},
                                 {u"系统功能名称"_s, u"数据备份"_s},
                                 {u"操作权限"_s, false}});
  jetw::Table &catalogue = jetTable(s, u"操作权限集合表"_s);
  catalogue.rows << jetRow(catalogue,
                           {{u"系统功能类别"_s, u"档案管理"_s}, {u"系统功能名称"_s, u"学生档案基本信息"_s}})
                 << jetRow(catalogue,
                           {{u"系统功能类别"_s, u"系统维护"_s}, {u"系统功能名称"_s, u"数据备份"_s}});

  jetw::Table &classes = jetTable(s, u"班级"_s);
  // Added before the row below, which gives this column a value by name.
  classes.columns << jetw::Column{u"旧列"_s, jetw::Type::Text, 20};
  classes.rows << jetRow(classes, {{u"编号"_s, 7},
                                   {u"班级编号"_s, u"0701"_s},
                                   {u"班级名称"_s, u"初一(1)班"_s},
                                   {u"班级人数"_s, 45},
                                   {u"旧列"_s, u"x"_s}});

  jetw::Table &students = jetTable(s, u"学生档案"_s);
  // The whole column is replaced, not just its type, so that it also gets a size for text. The
  // rows below put both "12" and "十二" in it, and only the first converts to a number.
  for (jetw::Column &c : students.columns)
    if (c.name == u"年龄")
      c = {u"年龄"_s, jetw::Type::Text, 10}; // the old file kept the age as text
  // S001 appears twice under different names and two rows have an empty 学籍号, so this column cannot
  // serve as a unique key. The date -800000.0 counts days from Jet's day zero, 30 December 1899;
  // that many days are about 2190 years.
  students.rows
      << jetRow(students, {{u"学籍号"_s, u"S001"_s},
                           {u"姓名"_s, u"张三"_s},
                           {u"入学时间"_s, QDate(2019, 9, 1)},
                           {u"出生日期"_s, QDate(2007, 3, 15)},
                           {u"年龄"_s, u"12"_s},
                           {u"所在班级"_s, u"初一(1)班 Room 101"_s},
                           {u"年段"_s, 2019},
                           {u"备注"_s, longNote},
                           {u"照片"_s, u"D:\\照片\\S001.JPG"_s}})
      << jetRow(students, {{u"学籍号"_s, u"S002"_s},
                           {u"姓名"_s, u"李四"_s},
                           {u"出生日期"_s, -800000.0}, // before year 1: no day of the calendar
                           {u"年龄"_s, u"十二"_s},
                           {u"备注"_s, u""_s},
                           {u"照片"_s, u"D:\\照片\\S002.jpg"_s}})
      << jetRow(students, {{u"学籍号"_s, u"S001"_s}, {u"姓名"_s, u"王五"_s}})
      << jetRow(students, {{u"学籍号"_s, u""_s}, {u"姓名"_s, u"赵六"_s}})
      << jetRow(students, {{u"学籍号"_s, u""_s}, {u"姓名"_s, u"钱七"_s}});

  jetw::Table &staff = jetTable(s, u"员工档案"_s);
  // A Jet text column ends at 255 characters, so the address of 300 needs the memo type.
  for (jetw::Column &c : staff.columns)
    if (c.name == u"家庭住址")
      c.type = jetw::Type::Memo; // a memo where this schema keeps text
  // The time 14:05:09 is not midnight and has single digits, so a lost time or a missing leading
  // zero would show.
  staff.rows << jetRow(staff, {{u"编号"_s, 1},
                               {u"员工编号"_s, u"T01"_s},
                               {u"姓名"_s, u"孙老师"_s},
                               {u"家庭住址"_s, longAddress},
                               {u"简历"_s, longNote},
                               {u"被聘日期"_s, QDateTime(QDate(2001, 8, 20), QTime(14, 5, 9))}});

  jetw::Table &spent = jetTable(s, u"支出费用"_s);
  // The amounts are strings and cover the cases of exported(): four decimals, fewer decimals with
  // a sign, and no dot.
  spent.rows << jetRow(spent, {{u"编号"_s, 1},
                               {u"支出时间"_s, QDate(2024, 3, 1)},
                               {u"课时费"_s, u"1234.5678"_s},
                               {u"餐费"_s, u"-0.5"_s},
                               {u"车费"_s, u"0"_s}});

  jetw::Table &grades = jetTable(s, u"学生成绩"_s);
  grades.rows << jetRow(grades, {{u"学籍号"_s, u"S001"_s},
                                 {u"姓名"_s, u"张三"_s},
                                 {u"科目"_s, u"语文"_s},
                                 {u"成绩"_s, 95.5},
                                 {u"缺考标志"_s, false}})
              << jetRow(grades, {{u"学籍号"_s, u"S002"_s},
                                 {u"姓名"_s, u"李四"_s},
                                 {u"科目"_s, u"语文"_s},
                                 {u"成绩"_s, 0.0},
                                 {u"缺考标志"_s, true}});

  jetw::Table old{u"旧版临时表"_s, {{u"甲"_s, jetw::Type::Long}}, {{1}}};
  // The extra tables are appended last because growing the list can move its elements, which would
  // leave the references taken above dangling.
  s << old;
  // The second column has the same name as the table. The row is given by position, so its values
  // must follow the column order.
  jetw::Table result{u"不及格名单"_s,
                     {{u"科目"_s, jetw::Type::Text, 20}, {u"不及格名单"_s, jetw::Type::Text, 200},
                      {u"成绩"_s, jetw::Type::Double}},
                     {{u"语文"_s, u"李四"_s, 0.0}}};
  s << result;
  return s;
}

} // namespace jettest
