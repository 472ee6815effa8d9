#pragma once
// The password check shared by login, shift change and password change: the
// operator's row is looked up by name and the typed text, untrimmed and
// case-sensitive, is verified against the stored hash.
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

namespace db {
class Query;
}

namespace shell {

enum class OperatorCheck { NoSuchOperator, WrongPassword, Ok };

// q holds "select * from [操作人员] where [操作人员]=:czry"; it is opened with
// the name, read (first row) and closed.
OperatorCheck checkOperator(db::Query *q, const QString &name, const QString &typed);

// The same lookup through the scratch statement ADOQ_change.
OperatorCheck checkOperatorThroughChange(const QString &name, const QString &typed);

// The answer of the login and shift-change windows to a failed check:
// "查无此人！" clears the list's selection and focuses it; a wrong password
// shows wrongPassword, clears the password and focuses it. True when the
// check passed.
bool acceptSignIn(OperatorCheck result, QWidget *window, QComboBox *list, QLineEdit *password,
                  const QString &wrongPassword);

} // namespace shell
