/*
 * Runs pdftotext and splits its output into pages; a failed start, a run over a minute or a
 * non-zero exit gives an empty list.
 */
#include "support/pdftext.h"

#include <QProcess>
#include <QStandardPaths>

namespace testsupport {

bool havePdfToText() {
  return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QStringList pdfPages(const QString &path) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
  if (!p.waitForFinished(60000) || p.exitCode() != 0)
    return {};
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  QStringList pages = text.split(u'\f');
  // A form feed ends each page, so "a\fb\f" splits into "a", "b" and an empty rest that is no
  // page.
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
    pages.removeLast();
  return pages;
}

} // namespace testsupport
