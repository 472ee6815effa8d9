#pragma once
// Faults planted in the database for tests of what a failure in the middle of
// one step leaves behind. The statements suit the engine of this run (a
// trigger of the file engine, or a trigger and its function on the server);
// run them on the connection whose writes are to fail (the server's triggers
// on a connection's temporary tables exist only for that connection).
#include <QString>
#include <QStringList>

namespace testsupport {

// Before every `event` (INSERT, UPDATE or DELETE) on `table` whose row meets
// `when` (a condition on NEW or OLD), `statement` runs first.
QStringList plantBefore(const QString &table, const QString &event, const QString &when,
                        const QString &statement);

// Every such write fails with `message`.
QStringList plantFailure(const QString &table, const QString &event, const QString &when,
                         const QString &message);

// Takes the planted statement or failure on `table` away again.
QStringList removePlanted(const QString &table);

} // namespace testsupport
