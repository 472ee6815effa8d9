#pragma once
// Reading PDF files back as text with pdftotext (poppler-utils, which
// scripts/test installs).
#include <QString>
#include <QStringList>

namespace testsupport {

// The text of each page of a PDF file (pdftotext in reading order, pages
// split at form feeds); empty when the file cannot be read.
QStringList pdfPages(const QString &path);
bool havePdfToText();

} // namespace testsupport
