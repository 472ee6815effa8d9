#include "platform/files/picture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/safefile.h"

namespace files {

namespace {

QImage refuse(QString *error, const QString &why) {
  if (error)
    *error = why;
  return {};
}

// An uncompressed BMP holds its rows after the header; Qt's loader stops
// silently at the end of a file cut short and returns the rows it read. The
// bytes the header promises, or 0 when it is no such BMP.
qint64 bmpBytesNeeded(const QByteArray &b) {
  if (b.size() < 54 || !b.startsWith("BM"))
    return 0;
  const auto u32 = [&](int at) {
    return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8 |
           quint32(uchar(b[at + 2])) << 16 | quint32(uchar(b[at + 3])) << 24;
  };
  const auto u16 = [&](int at) { return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8; };
  const quint32 headerSize = u32(14);
  const quint32 compression = headerSize >= 40 ? u32(30) : 0;
  if (headerSize < 40 || (compression != 0 && compression != 3))
    return 0;
  const qint64 width = qint32(u32(18)), height = qint32(u32(22)), bits = u16(28);
  const qint64 stride = (qAbs(width) * bits + 31) / 32 * 4;
  return qint64(u32(10)) + stride * qAbs(height);
}

// What the loaders say while they decode (Qt's image plugins report a
// damaged JPEG only as a warning and return what they read); collected
// for the one picture read at a time on this thread.
QStringList *g_complaints = nullptr;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &text) {
  const bool loader =
      context.category && QByteArrayView(context.category).startsWith("qt.gui.imageio");
  if (g_complaints && type != QtDebugMsg && type != QtInfoMsg && loader)
    *g_complaints << text;
  else if (g_previous)
    g_previous(type, context, text);
}

// Reads the whole file, refusing anything but a regular file of at most the
// limit; the file is opened without waiting, so a pipe put in its place
// after the look cannot block.
bool readBytes(const QString &path, QByteArray &bytes, QString *error) {
  const QString shown = QDir::toNativeSeparators(path);
  const QByteArray name = QFile::encodeName(path);
  struct stat st {};
  if (::stat(name.constData(), &st) != 0) {
    refuse(error, QStringLiteral(u"无法读取图片文件“%1”：%2").arg(shown, describeErrno(errno)));
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    refuse(error,
           QStringLiteral(u"“%1”不是普通文件（是文件夹、设备或管道），不能作为图片。").arg(shown));
    return false;
  }
  const auto tooLarge = [&] {
    refuse(error, QStringLiteral(u"图片文件“%1”超过 %2 MB，不能使用。请先缩小图片。")
                      .arg(shown)
                      .arg(kMaxPictureBytes / (1024 * 1024)));
    return false;
  };
  if (st.st_size > kMaxPictureBytes)
    return tooLarge();
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    refuse(error, QStringLiteral(u"无法读取图片文件“%1”：%2").arg(shown, describeErrno(errno)));
    return false;
  }
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_size > kMaxPictureBytes) {
    ::close(fd);
    if (S_ISREG(opened.st_mode))
      return tooLarge();
    refuse(error,
           QStringLiteral(u"“%1”不是普通文件（是文件夹、设备或管道），不能作为图片。").arg(shown));
    return false;
  }
  bytes.resize(qsizetype(opened.st_size));
  qsizetype got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      const int e = n < 0 ? errno : EIO;
      ::close(fd);
      refuse(error, QStringLiteral(u"无法读取图片文件“%1”：%2").arg(shown, describeErrno(e)));
      return false;
    }
    got += n;
  }
  ::close(fd);
  return true;
}

} // namespace

QImage loadPicture(const QString &path, QString *error) {
  QByteArray bytes;
  if (!readBytes(path, bytes, error))
    return {};
  const QString shown = QDir::toNativeSeparators(path);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  const auto tooLarge = [&](QSize size) {
    return refuse(error, QStringLiteral(u"图片“%1”有 %2 × %3 像素，超过 %4 × %4 像素的限制，"
                                        u"不能使用。请先缩小图片。")
                             .arg(shown)
                             .arg(size.width())
                             .arg(size.height())
                             .arg(kMaxPictureSide));
  };
  const QSize declared = reader.size();
  if (declared.width() > kMaxPictureSide || declared.height() > kMaxPictureSide)
    return tooLarge(declared);
  QStringList complaints;
  g_complaints = &complaints;
  g_previous = qInstallMessageHandler(collect);
  const QImage image = reader.read();
  qInstallMessageHandler(g_previous);
  g_complaints = nullptr;
  if (image.isNull())
    return refuse(error,
                  QStringLiteral(u"无法读取图片文件“%1”：%2").arg(shown, reader.errorString()));
  if (bmpBytesNeeded(bytes) > bytes.size())
    complaints << QStringLiteral(u"文件比图片数据短，图片只读到一部分");
  if (!complaints.isEmpty())
    return refuse(error, QStringLiteral(u"图片文件“%1”不完整或已损坏：%2")
                             .arg(shown, complaints.join(QStringLiteral(u"；"))));
  if (image.width() > kMaxPictureSide || image.height() > kMaxPictureSide)
    return tooLarge(image.size());
  return image;
}

} // namespace files
