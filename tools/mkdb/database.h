#pragma once
// A new database file: the writer the program itself uses at its first start
// (app/shippeddb.h), under the names the tools, tests and benchmarks call.
#include "app/shippeddb.h"

namespace mkdb {

using app::createDatabase;
using app::createEmptyDatabase;
using app::defaultDatabasePassword;
using app::writeDatabaseFile;
using app::writeShippedDatabase;

} // namespace mkdb
