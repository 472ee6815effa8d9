#pragma once
// Values and their conversions: how a value is stored, how a stored cell reads
// back for a column of a kind, and the text a grid shows. Values: text
// QString, integer qint64, number double, date QDate (QDateTime when a time is
// stored), yes/no bool, NULL an invalid QVariant, which converts to empty text.
#include "platform/db/rowstore.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace db {

enum class FieldKind { Text, Integer, Number, Date, Bool, Blob };

struct FieldInfo {
  QString name;
  FieldKind kind = FieldKind::Text;
};

// A date as "yyyy-MM-dd", the stored and the shown form.
QString isoDate(const QDate &d);
// A date and time as stored and shown: the date alone at midnight, else with
// " hh:mm:ss".
QString isoDateTime(const QDateTime &dt);

// The value as it is stored: qint64, double, QString, QByteArray or null.
// Dates become "yyyy-MM-dd" (with the time only when it is not midnight),
// yes/no 0 or 1.
QVariant toStorage(const QVariant &v);

// Packs values as they are stored (see toStorage()) into a row's cells.
RowData encodeValues(const QVector<QVariant> &values);

// A stored cell as a value of a column of that kind.
QVariant decodeCell(const Cell &cell, FieldKind kind);

// The text a grid shows for a value: dates as yyyy-MM-dd, NULL as empty.
QString displayText(const QVariant &v);

} // namespace db
