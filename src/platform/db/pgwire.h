#pragma once
// What the server engine's units share (pgengine.cpp writes, pgread.cpp
// reads): the server's wire forms of values.
#include "platform/db/rowstore.h"
#include "platform/db/values.h"

#include <QByteArray>
#include <QVariant>
#include <libpq-fe.h>

namespace db {

namespace pgwire {

// How the cells of a column of a server type are held.
enum class Wire { Integer, Real, Bool, Blob, Text };
Wire wireOf(Oid type);
// The field kind a column of a server type is shown as.
FieldKind kindOf(Oid type);

// A parameter value in the server's text form; a null QByteArray is NULL.
QByteArray paramText(const QVariant &value);
// A cell in the server's text form; a null QByteArray is NULL.
QByteArray cellText(const Cell &c);
// An integer in the server's text form ("-?[0-9]+"; the key, the row
// version and integer columns): read without the C library's locale and
// base handling.
qint64 wireInteger(const char *p);
// A number in the server's text form ("-1.5", "1e+300", "NaN", "Infinity"):
// the decimal point is always a point, whatever the program's locale.
double wireReal(const char *p, int length);
// Appends a value of the server's text form to a row, as the kind its
// column is held in.
void encodeWire(RowEncoder &e, Wire w, const char *p, int length);

} // namespace pgwire

} // namespace db
