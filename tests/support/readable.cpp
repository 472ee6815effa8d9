/*
 * Turns texts into quoted, escaped UTF-8 for Qt Test, which frees each result with delete[]; hence
 * the copies made by qstrdup().
 */
#include "support/readable.h"

#include <QByteArray>

namespace {
QString quoted(const QString &t) {
  QString q = t;
  // Backslashes go first, or those added for quotes and line breaks would be doubled too.
  q.replace(u'\\', QStringLiteral("\\\\"))
      .replace(u'"', QStringLiteral("\\\""))
      .replace(u'\n', QStringLiteral("\\n"));
  return u'"' + q + u'"';
}
} // namespace

char *toString(const QString &text) { return qstrdup(quoted(text).toUtf8().constData()); }

char *toString(const QStringList &texts) {
  QStringList parts;
  for (const QString &t : texts)
    parts << quoted(t);
  return qstrdup((u'(' + parts.join(QStringLiteral(", ")) + u')').toUtf8().constData());
}
