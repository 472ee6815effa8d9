#pragma once
// The permission gate. The super user "cpei" always passes; any other
// operator passes only with a permission row for the function whose value is
// true. Nothing is cached: every choice of a function asks the store again.
#include <QString>
#include <QStringList>

class QWidget;

namespace db {
class Connection;
}

namespace security {

// The function names, in the order of the main window's functions.
const QStringList &functionNames();
// The refusal message of a function name (empty for an unknown name).
QString refusalMessage(const QString &functionName);

// The category a function is listed under in the function catalogue: the
// side-bar section of the main window that holds it.
QString functionCategory(const QString &functionName);

// Adds the functions that the database's catalogue [操作权限集合表] lacks (a
// database written before they existed), so that they can be granted; no
// operator is granted them. True when it added any.
bool addMissingFunctions();
// The same in the database of that connection (inside its transaction, if
// one is open).
bool addMissingFunctions(db::Connection &c);

// True when the operator may use the function.
bool isGranted(const QString &op, const QString &functionName);

// The gate as the main window uses it: for the current operator (the
// context's currentOperator); on refusal
// the message is shown (title "提示信息", error icon) and false is returned,
// and the caller does nothing else.
bool CheckPermission(const QString &functionName, const QString &refusal,
                     QWidget *parent = nullptr);
inline bool CheckPermission(const QString &functionName) {
  return CheckPermission(functionName, refusalMessage(functionName));
}

inline QString superUser() { return QStringLiteral("cpei"); }

} // namespace security
