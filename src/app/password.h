#pragma once
// Operator passwords are kept as Argon2id hash strings, never as typed.
#include <QString>
#include <QVariant>

namespace security {

// The Argon2id hash string of the password exactly as given (not trimmed).
QString hashPassword(const QString &plain);

// Does the typed text, untrimmed and case-sensitive, match the stored hash?
// A NULL or empty stored value matches nothing, and so does a stored value that
// is not an Argon2id hash string.
bool verifyPassword(const QVariant &stored, const QString &typed);

} // namespace security
