#pragma once
// The work tables of the grade functions: the scratch copy of a grade set
// being entered and the result tables the functions rebuild. They belong to
// the connection that fills them: each is a temporary table of the table's
// name and columns, which every statement naming the table reaches first, so
// two seats never share a scratch copy or a result, and filling one never
// waits for the file to be flushed. Every emptying goes through here.
#include <QString>

namespace grades {

// Makes the connection's own copy of the work table when it has none yet (a
// new connection, or one opened again after a restore), then empties it.
void emptyWorkTable(const QString &table);

// The statement that makes a work table for a connection.
QString workTableStatement(const QString &table);

} // namespace grades
