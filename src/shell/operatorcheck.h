#pragma once
// The password check shared by login, shift change and password change: the
// operator's row is looked up by name and the typed text, untrimmed and
// case-sensitive, is verified against the stored hash.
#include <QString>

namespace db {
class Query;
}

namespace shell {

enum class OperatorCheck { NoSuchOperator, WrongPassword, Ok };

// q holds "select * from [操作人员] where [操作人员]=:czry"; it is opened with
// the name, read (first row) and closed.
OperatorCheck checkOperator(db::Query *q, const QString &name, const QString &typed);

// The lookup statement, for the scratch query.
QString operatorLookupSql();

} // namespace shell
