#pragma once
// The save dialog of a file the operator writes out (a report as PDF, a list
// exported to a workbook). Each kind of file remembers its own folder in the
// configuration file; the first time, and when that folder is gone, the
// dialog starts in the user's documents folder (the home folder where there
// is none).
#include <QString>

class QWidget;

namespace browse {

struct SaveKind {
  const char *key; // the configuration key of the folder last used
  QString caption; // the dialog's caption
  QString filters;
  QString suffix; // added when the chosen name lacks it ("pdf")
};

SaveKind pdfFiles();
SaveKind workbookFiles();

// The folder the dialog starts in for this kind of file.
QString saveFolder(const SaveKind &kind);

// Asks where to save `fileName` (a name without folder); empty when the
// operator cancels. The chosen path carries the kind's suffix, and its folder
// becomes the kind's folder for the next time.
QString askSavePath(QWidget *parent, const SaveKind &kind, const QString &fileName);

// The confirmation of a file written: the text, then the file's full path.
QString savedMessage(const QString &text, const QString &path);

} // namespace browse
