#include "browse/export.h"

#include "browse/savefile.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/progress.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryFile>
#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <xlsxwriter.h>

namespace {

// Excel's limits: rows of a sheet, characters of a cell.
constexpr int kMaxRows = 1048576;
constexpr int kMaxCellText = 32767;
// Integers beyond this lose digits as spreadsheet numbers.
constexpr double kExactInteger = 9007199254740992.0;

// What a workbook's fill returns when the operator stopped it.
constexpr int kCancelled = -1000;

bool fail(QString *error, const QString &why) {
  if (error)
    *error = why;
  return false;
}

lxw_error writeText(lxw_worksheet *ws, int row, int col, const QString &text, lxw_format *f) {
  const QByteArray utf8 = text.left(kMaxCellText).toUtf8();
  return worksheet_write_string(ws, lxw_row_t(row), lxw_col_t(col), utf8.constData(), f);
}

// A date (with its time, when one is stored) as a spreadsheet date, so that
// the sheet sorts and filters it as one. The parts are taken as stored: a
// date is not made a moment of the local time zone first (which would look
// up the zone for every cell).
lxw_error writeDate(lxw_worksheet *ws, int row, int col, QDate date, QTime time, lxw_format *f) {
  lxw_datetime d{};
  d.year = date.year();
  d.month = date.month();
  d.day = date.day();
  d.hour = time.hour();
  d.min = time.minute();
  d.sec = time.second();
  return worksheet_write_datetime(ws, lxw_row_t(row), lxw_col_t(col), &d, f);
}

struct Formats {
  lxw_format *date = nullptr;     // "yyyy-mm-dd"
  lxw_format *dateTime = nullptr; // "yyyy-mm-dd hh:mm:ss"
};

// Spreadsheet dates run from 1900 to 9999; other years stay text.
bool spreadsheetYear(int year) { return year >= 1900 && year <= 9999; }

lxw_error writeValue(lxw_worksheet *ws, int row, int col, const QVariant &v, const Formats &f) {
  if (!v.isValid() || v.isNull())
    return LXW_NO_ERROR;
  switch (v.typeId()) {
  case QMetaType::QDate: {
    const QDate date = v.toDate();
    if (spreadsheetYear(date.year()))
      return writeDate(ws, row, col, date, QTime(0, 0), f.date);
    break;
  }
  case QMetaType::QDateTime: {
    const QDateTime t = v.toDateTime();
    if (spreadsheetYear(t.date().year()))
      return writeDate(ws, row, col, t.date(), t.time(), f.dateTime);
    break;
  }
  default:
    break;
  }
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

QString sheetName(const QString &caption) {
  QString name = caption;
  for (QChar &c : name)
    if (QStringView(u"[]:*?/\\").contains(c))
      c = u'_';
  while (name.startsWith(u'\''))
    name.remove(0, 1);
  while (name.endsWith(u'\''))
    name.chop(1);
  name = name.left(31).trimmed();
  return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

bool writeWorkbookFile(const QString &path, const std::function<int(lxw_workbook *)> &fill,
                       QString *error, bool streamed) {
  const QFileInfo target(path);
  QTemporaryFile temp(target.absoluteDir().filePath(
      QStringLiteral(".%1.XXXXXX.tmp").arg(target.completeBaseName())));
  if (!temp.open())
    return fail(error,
                QStringLiteral("无法在文件夹 %1 中写入文件：%2")
                    .arg(QDir::toNativeSeparators(target.absolutePath()), temp.errorString()));
  temp.close();
  const QByteArray tempName = QFile::encodeName(temp.fileName());

  // Streamed: each row goes to the sheet's file as it is written, with its
  // texts in the cells, so memory stays the same however many rows there are
  // (rows must then be written in order, each cell of a row before the next).
  lxw_workbook_options options{};
  options.constant_memory = streamed ? LXW_TRUE : LXW_FALSE;
  lxw_workbook *wb = workbook_new_opt(tempName.constData(), &options);
  if (!wb)
    return fail(error, QStringLiteral("无法创建工作簿。"));
  const int filled = fill(wb);
  lxw_error err = filled == kCancelled ? LXW_NO_ERROR : lxw_error(filled);
  const lxw_error closed = workbook_close(wb); // frees the workbook in every case
  // What the writing held is given back to the system, not kept for later.
  malloc_trim(0);
  if (filled == kCancelled)
    return fail(error, QString()); // the temporary file goes with `temp`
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

bool exportRows(const QString &path, const db::Query *ds, const QList<ExportColumn> &columns,
                QString *error, const QString &sheet, dialogs::Progress *progress) {
  if (!ds || !ds->isOpen())
    return fail(error, QStringLiteral("没有可导出的数据。"));
  const int rows = ds->recordCount();
  if (rows + 1 > kMaxRows)
    return fail(error, QStringLiteral("记录太多（%1 条），超出 Excel 工作表的行数。").arg(rows));
  return writeWorkbookFile(
      path,
      [&](lxw_workbook *wb) {
        const QByteArray sheetUtf8 = sheetName(sheet).toUtf8();
        lxw_worksheet *ws =
            workbook_add_worksheet(wb, sheet.isEmpty() ? nullptr : sheetUtf8.constData());
        lxw_format *heading = workbook_add_format(wb);
        format_set_bold(heading);
        Formats formats;
        formats.date = workbook_add_format(wb);
        format_set_num_format(formats.date, "yyyy-mm-dd");
        formats.dateTime = workbook_add_format(wb);
        format_set_num_format(formats.dateTime, "yyyy-mm-dd hh:mm:ss");
        lxw_error err = LXW_NO_ERROR;
        for (int c = 0; c < columns.size() && err == LXW_NO_ERROR; ++c) {
          err = writeText(ws, 0, c, columns[c].title, heading);
          if (columns[c].width > 0)
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), columns[c].width / 7.0, nullptr);
        }
        if (progress)
          progress->setStage(QStringLiteral("正在导出 %1 条记录……").arg(rows), rows);
        for (int r = 0; r < rows && err == LXW_NO_ERROR; ++r) {
          for (int c = 0; c < columns.size() && err == LXW_NO_ERROR; ++c)
            err = writeValue(ws, r + 1, c, ds->value(r, columns[c].field), formats);
          if (progress && !progress->advance(r + 1))
            return kCancelled;
        }
        if (progress && err == LXW_NO_ERROR) {
          progress->advance(rows);
          progress->setStage(QStringLiteral("正在保存文件……"));
        }
        return int(err);
      },
      error, true);
}

bool exportGrid(QWidget *parent, QTableView *grid) {
  const db::Query *ds = gridDataset(grid);
  if (!ds || !ds->isOpen()) {
    dialogs::error(parent, QStringLiteral("没有可导出的数据。"));
    return false;
  }
  // The list's caption names the file and the sheet.
  const QString caption = parent ? parent->window()->windowTitle() : QString();
  const QString name = caption.isEmpty() ? QStringLiteral("导出") : caption;
  const QString path =
      browse::askSavePath(parent, browse::workbookFiles(), name + QStringLiteral(".xlsx"));
  if (path.isEmpty())
    return false;
  QString why;
  bool written = false;
  {
    dialogs::Progress progress(parent, QStringLiteral("导出Excel"), true);
    written = exportRows(path, ds, gridColumns(grid), &why, name, &progress);
    if (progress.wasCancelled())
      return false; // nothing written: the earlier file, if any, is as it was
  }
  if (!written) {
    dialogs::error(parent, QStringLiteral("导出失败：%1").arg(why));
    return false;
  }
  dialogs::notice(parent,
                  browse::savedMessage(
                      QStringLiteral("导出成功，共 %1 条记录。").arg(ds->recordCount()), path));
  return true;
}
