/*
 * Builds the SQL for a trigger named planted, but leaves running it to the caller. plantBefore()
 * and plantFailure() only choose the trigger's body; plant() wraps it in the form the engine of
 * this run takes. Since the name is fixed, removePlanted() needs to know only the table.
 */
#include "support/planted.h"

#include "support/testsupport.h"

using namespace Qt::StringLiterals;

namespace testsupport {
namespace {

// The server's trigger function: `body` runs, then the row goes on.
QString serverFunction(const QString &event, const QString &body) {
  // A row trigger that runs before the write must return a row on the server, or the write is
  // silently dropped; a deletion has no NEW, so it returns OLD.
  const QString row = event.compare(u"DELETE"_s, Qt::CaseInsensitive) == 0 ? u"OLD"_s : u"NEW"_s;
  return u"CREATE OR REPLACE FUNCTION planted() RETURNS trigger LANGUAGE plpgsql AS "
         u"$$BEGIN %1; RETURN %2; END$$"_s.arg(body, row);
}

QStringList plant(const QString &table, const QString &event, const QString &when,
                  const QString &fileBody, const QString &serverBody) {
  // The function comes first in the list, because the trigger refers to it.
  if (onServer())
    return {serverFunction(event, serverBody),
            u"CREATE TRIGGER [planted] BEFORE %1 ON [%2] FOR EACH ROW WHEN (%3) "
            u"EXECUTE FUNCTION planted()"_s.arg(event, table, when)};
  // A temporary trigger: it may watch the connection's temporary tables too.
  return {u"CREATE TEMP TRIGGER [planted] BEFORE %1 ON [%2] WHEN %3 BEGIN %4; END"_s.arg(
      event, table, when, fileBody)};
}

} // namespace

QStringList plantBefore(const QString &table, const QString &event, const QString &when,
                        const QString &statement) {
  return plant(table, event, when, statement, statement);
}

QStringList plantFailure(const QString &table, const QString &event, const QString &when,
                         const QString &message) {
  // The message lands inside an SQL literal, so "can't" has to become "can''t".
  QString quoted = message;
  quoted.replace(u'\'', u"''"_s);
  return plant(table, event, when, u"SELECT RAISE(ABORT,'%1')"_s.arg(quoted),
               u"RAISE EXCEPTION '%1'"_s.arg(quoted));
}

QStringList removePlanted(const QString &table) {
  // The server's function stays behind; the next plant replaces it.
  if (onServer())
    return {u"DROP TRIGGER [planted] ON [%1]"_s.arg(table)};
  return {u"DROP TRIGGER [planted]"_s};
}

} // namespace testsupport
