#pragma once
// What the readers of a workbook and of a text file share: a failure with
// its reason for the operator, the messages of the limits, numbers written
// the way those messages show them.
#include <QLocale>
#include <QString>

namespace sheet::reading {

inline bool fail(QString *error, const QString &why) {
  if (error)
    *error = why;
  return false;
}

inline QString number(qint64 n) { return QLocale(QLocale::English).toString(n); }

inline QString megabytes(qint64 bytes) { return QString::number(bytes / (1024 * 1024)); }

inline QString tooManyCells(qint64 limit) {
  return QStringLiteral("工作表的单元格超过 %1 个，超出本程序能读入的范围，文件没有读入。"
                        "请把数据分成几个文件导入。")
      .arg(number(limit));
}
inline QString tooManyRows(qint64 limit) {
  return QStringLiteral("工作表超过 %1 行，超出本程序能读入的范围，文件没有读入。")
      .arg(number(limit));
}

} // namespace sheet::reading
