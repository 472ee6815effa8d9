#include "browse/export.h"

#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryFile>
#include <cmath>
#include <cstdio>
#include <xlsxwriter.h>

namespace {

// Excel's limits: rows of a sheet, characters of a cell.
constexpr int kMaxRows = 1048576;
constexpr int kMaxCellText = 32767;
// Integers beyond this lose digits as spreadsheet numbers.
constexpr double kExactInteger = 9007199254740992.0;

bool fail(QString *error, const QString &why) {
  if (error)
    *error = why;
  return false;
}

lxw_error writeText(lxw_worksheet *ws, int row, int col, const QString &text, lxw_format *f) {
  const QByteArray utf8 = text.left(kMaxCellText).toUtf8();
  return worksheet_write_string(ws, lxw_row_t(row), lxw_col_t(col), utf8.constData(), f);
}

lxw_error writeValue(lxw_worksheet *ws, int row, int col, const QVariant &v) {
  if (!v.isValid() || v.isNull())
    return LXW_NO_ERROR;
  switch (v.typeId()) {
  case QMetaType::LongLong:
  case QMetaType::Int:
  case QMetaType::Double: {
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::abs(d) > kExactInteger)
      return writeText(ws, row, col, db::Query::displayText(v), nullptr);
    return worksheet_write_number(ws, lxw_row_t(row), lxw_col_t(col), d, nullptr);
  }
  case QMetaType::Bool:
    return worksheet_write_boolean(ws, lxw_row_t(row), lxw_col_t(col), v.toBool(), nullptr);
  default: {
    const QString text = db::Query::displayText(v);
    return text.isEmpty() ? LXW_NO_ERROR : writeText(ws, row, col, text, nullptr);
  }
  }
}

} // namespace

db::Query *gridDataset(const QTableView *grid) {
  auto *model = grid ? qobject_cast<db::DatasetModel *>(grid->model()) : nullptr;
  return model ? model->dataset() : nullptr;
}

QList<ExportColumn> gridColumns(const QTableView *grid) {
  QList<ExportColumn> out;
  const db::Query *ds = gridDataset(grid);
  if (!ds)
    return out;
  const QHeaderView *h = grid->horizontalHeader();
  for (int visual = 0; visual < h->count(); ++visual) {
    const int logical = h->logicalIndex(visual);
    if (h->isSectionHidden(logical) || logical >= ds->fieldCount())
      continue;
    out.push_back({logical,
                   grid->model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString(),
                   h->sectionSize(logical)});
  }
  return out;
}

bool exportRows(const QString &path, const db::Query *ds, const QList<ExportColumn> &columns,
                QString *error) {
  if (!ds || !ds->isOpen())
    return fail(error, QStringLiteral("没有可导出的数据。"));
  const int rows = ds->recordCount();
  if (rows + 1 > kMaxRows)
    return fail(error, QStringLiteral("记录太多（%1 条），超出 Excel 工作表的行数。").arg(rows));

  const QFileInfo target(path);
  QTemporaryFile temp(target.absoluteDir().filePath(
      QStringLiteral(".%1.XXXXXX.tmp").arg(target.completeBaseName())));
  if (!temp.open())
    return fail(error,
                QStringLiteral("无法在文件夹 %1 中写入文件：%2")
                    .arg(QDir::toNativeSeparators(target.absolutePath()), temp.errorString()));
  temp.close();
  const QByteArray tempName = QFile::encodeName(temp.fileName());

  lxw_workbook *wb = workbook_new(tempName.constData());
  if (!wb)
    return fail(error, QStringLiteral("无法创建工作簿。"));
  lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
  lxw_format *heading = workbook_add_format(wb);
  format_set_bold(heading);
  lxw_error err = LXW_NO_ERROR;
  for (int c = 0; c < columns.size() && err == LXW_NO_ERROR; ++c) {
    err = writeText(ws, 0, c, columns[c].title, heading);
    if (columns[c].width > 0)
      worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), columns[c].width / 7.0, nullptr);
  }
  for (int r = 0; r < rows && err == LXW_NO_ERROR; ++r)
    for (int c = 0; c < columns.size() && err == LXW_NO_ERROR; ++c)
      err = writeValue(ws, r + 1, c, ds->value(r, columns[c].field));
  const lxw_error closed = workbook_close(wb); // frees the workbook in every case
  if (err == LXW_NO_ERROR)
    err = closed;
  if (err != LXW_NO_ERROR)
    return fail(error,
                QStringLiteral("写入工作簿失败：%1").arg(QString::fromUtf8(lxw_strerror(err))));
  // A temporary file is private to its owner; the workbook is an ordinary file.
  QFile::setPermissions(temp.fileName(),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  if (std::rename(tempName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) !=
      0)
    return fail(error, QStringLiteral("无法保存文件 %1。").arg(QDir::toNativeSeparators(path)));
  temp.setAutoRemove(false);
  return true;
}

bool exportGrid(QWidget *parent, QTableView *grid) {
  const db::Query *ds = gridDataset(grid);
  if (!ds || !ds->isOpen()) {
    dialogs::error(parent, QStringLiteral("没有可导出的数据。"));
    return false;
  }
  QString name = parent ? parent->window()->windowTitle() : QString();
  if (name.isEmpty())
    name = QStringLiteral("导出");
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QString path = dialogs::provider().saveFile(parent, QStringLiteral("导出到 Excel 文件"),
                                              QDir(folder).filePath(name + QStringLiteral(".xlsx")),
                                              QStringLiteral("Excel 工作簿 (*.xlsx)"));
  if (path.isEmpty())
    return false;
  if (QFileInfo(path).suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) != 0)
    path += QStringLiteral(".xlsx");
  QString why;
  if (!exportRows(path, ds, gridColumns(grid), &why)) {
    dialogs::error(parent, QStringLiteral("导出失败：%1").arg(why));
    return false;
  }
  dialogs::notice(parent, QStringLiteral("导出成功，共 %1 条记录。").arg(ds->recordCount()));
  return true;
}
