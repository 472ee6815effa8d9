/*
 * Chooses the path for a file to be saved and remembers the folder for each kind of file. The
 * dialog starts in the folder given by saveFolder(), and askSavePath() stores the chosen folder
 * under the same key, so the next call starts there. No file is written here.
 */
#include "browse/savefile.h"

#include "app/context.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace browse {

SaveKind pdfFiles() {
  return {"PdfFolder", QStringLiteral(u"保存为PDF文件"), QStringLiteral(u"PDF 文件 (*.pdf)"),
          QStringLiteral("pdf")};
}

SaveKind workbookFiles() {
  return {"ExportFolder", QStringLiteral(u"导出到 Excel 文件"),
          QStringLiteral(u"Excel 工作簿 (*.xlsx)"), QStringLiteral("xlsx")};
}

QString saveFolder(const SaveKind &kind) {
  if (app::hasContext()) {
    const QString last = app::ctx().config().value(QString::fromLatin1(kind.key));
    if (!last.isEmpty() && QFileInfo(last).isDir())
      return QDir::cleanPath(last);
  }
  // A desktop without a documents folder: the home folder.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString askSavePath(QWidget *parent, const SaveKind &kind, const QString &fileName) {
  QString path = dialogs::provider().saveFile(
      parent, kind.caption, QDir(saveFolder(kind)).filePath(fileName), kind.filters);
  // A cancelled dialog returns before the configuration is touched, so the remembered folder stays
  // as it was.
  if (path.isEmpty())
    return {};
  // Only the part after the last dot is compared, ignoring case: with "pdf", "a.PDF" is kept and
  // "a.b" becomes "a.b.pdf".
  if (QFileInfo(path).suffix().compare(kind.suffix, Qt::CaseInsensitive) != 0)
    path += u'.' + kind.suffix;
  // Made absolute first, so that the stored folder does not depend on the working directory.
  path = QFileInfo(path).absoluteFilePath();
  // A configuration file that cannot be written only loses the folder.
  if (app::hasContext())
    app::ctx().config().setValue(QString::fromLatin1(kind.key), QFileInfo(path).absolutePath());
  return path;
}

QString savedMessage(const QString &text, const QString &path) {
  return text + QStringLiteral(u"\n文件：") + QDir::toNativeSeparators(path);
}

} // namespace browse
