#pragma once
// mkdb --from-jet: a new database of this system written from the earlier
// Windows release's Jet database, in one transaction on the target, with the
// row counts of every table checked before it commits.
#include <QString>

namespace mkdb {

// Prints what was carried over (per table the rows found and stored, what was
// left out, every row not stored as it is) and returns the exit status.
int fromJet(const QString &oldFile, const QString &toText, const QString &jetPassword,
            const QString &photoFolder);

} // namespace mkdb
