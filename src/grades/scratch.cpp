#include "grades/scratch.h"

#include "app/context.h"
#include "app/schoolmsDM.h"

namespace grades {

void emptyWorkTable(const QString &table) {
  app::dm().change(QStringLiteral("delete from [%1]").arg(table));
}

} // namespace grades
