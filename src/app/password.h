#pragma once
// Operator passwords are kept as Argon2id hash strings, never as typed.
#include <QString>
#include <QVariant>

class QLineEdit;
class QWidget;

namespace security {

// The Argon2id hash string of the password exactly as given (not trimmed).
QString hashPassword(const QString &plain);

// Does the typed text, untrimmed and case-sensitive, match the stored hash?
// A NULL or empty stored value matches nothing, and so does a stored value that
// is not an Argon2id hash string.
bool verifyPassword(const QVariant &stored, const QString &typed);

// A new password typed twice: when the two trimmed texts differ, the message
// "两次密码不同,请重新输入！" (title "提示信息", error icon), both fields
// emptied and the focus on the first; true then, and the caller stops.
bool refuseDifferentPasswords(QWidget *window, QLineEdit *password, QLineEdit *again);

} // namespace security
