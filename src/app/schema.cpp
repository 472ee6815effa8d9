// LOCAL STAND-IN (not committed): a part of the schema until the real one lands.
#include "app/schema.h"

namespace schema {
namespace {
Table t(const QString &name, std::initializer_list<std::pair<const char16_t *, Kind>> cols, bool key = true) {
  Table tb{name, {}};
  if (key)
    tb.columns.push_back({QStringLiteral(u"编号"), Kind::AutoNumber});
  for (auto &[n, k] : cols)
    tb.columns.push_back({QString::fromUtf16(n), k});
  return tb;
}
} // namespace
const QList<Table> &tables() {
  static const QList<Table> all = {
      t(QString::fromUtf16(u"用户信息"), {{u"用户名称", Kind::Text}, {u"联系电话", Kind::Text}, {u"电子邮箱", Kind::Text}, {u"公司网址", Kind::Text}, {u"联系地址", Kind::Text}, {u"图片路径", Kind::Text}}, false),
      t(QString::fromUtf16(u"操作人员"), {{u"操作人员", Kind::Text}, {u"密码", Kind::Text}}, false),
      t(QString::fromUtf16(u"工作人员操作权限"), {{u"操作人员", Kind::Text}, {u"系统功能类别", Kind::Text}, {u"系统功能名称", Kind::Text}, {u"操作权限", Kind::Bool}}, false),
      t(QString::fromUtf16(u"班级"), {{u"班级编号", Kind::Text}, {u"班级名称", Kind::Text}, {u"年段", Kind::Text}, {u"班主任", Kind::Text}, {u"类别", Kind::Text}, {u"班级人数", Kind::Integer}, {u"系组", Kind::Text}, {u"备注", Kind::Text}}),
      t(QString::fromUtf16(u"班级类别"), {{u"类别", Kind::Text}}),
      t(QString::fromUtf16(u"班级系组"), {{u"系组", Kind::Text}}),
      t(QString::fromUtf16(u"课程"), {{u"课程编号", Kind::Text}, {u"课程名称", Kind::Text}, {u"类型", Kind::Text}, {u"备注", Kind::Text}}),
      t(QString::fromUtf16(u"宿舍"), {{u"宿舍号", Kind::Text}, {u"宿舍电话", Kind::Text}, {u"人数", Kind::Integer}, {u"备注", Kind::Text}}),
      t(QString::fromUtf16(u"部门"), {{u"部门编号", Kind::Text}, {u"部门名称", Kind::Text}, {u"人数", Kind::Integer}, {u"备注", Kind::Text}}),
      t(QString::fromUtf16(u"考勤类型"), {{u"考勤类型", Kind::Text}}),
      t(QString::fromUtf16(u"考试类型"), {{u"考试类型", Kind::Text}}),
      t(QString::fromUtf16(u"时间段"), {{u"时间段", Kind::Text}}),
  };
  return all;
}
const Table *table(const QString &name) {
  for (const Table &x : tables())
    if (x.name == name)
      return &x;
  return nullptr;
}
QString sqlType(Kind kind) {
  switch (kind) {
  case Kind::AutoNumber: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
  case Kind::Text: return QStringLiteral("TEXT");
  case Kind::Integer: return QStringLiteral("INTEGER");
  case Kind::Number: return QStringLiteral("REAL");
  case Kind::Date: return QStringLiteral("DATE");
  case Kind::Bool: return QStringLiteral("BOOLEAN");
  }
  return {};
}
QStringList createStatements() {
  QStringList out;
  for (const Table &x : tables()) {
    QStringList cols;
    for (const Column &c : x.columns)
      cols << QStringLiteral("[") + c.name + QStringLiteral("] ") + sqlType(c.kind);
    out << QStringLiteral("CREATE TABLE [%1] (%2)").arg(x.name, cols.join(QStringLiteral(", ")));
  }
  return out;
}
} // namespace schema
