#include "platform/files/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

SwapHook &swapHook() {
  static SwapHook hook;
  return hook;
}

// What went wrong, in the operator's words.
QString describeErrno(int e) {
  switch (e) {
  case ENOSPC:
  case EDQUOT:
    return QStringLiteral("磁盘空间不足");
  case EACCES:
  case EPERM:
    return QStringLiteral("没有权限");
  case EROFS:
    return QStringLiteral("磁盘只读，不能写入");
  case ENOENT:
    return QStringLiteral("路径不存在");
  case ENOTDIR:
    return QStringLiteral("路径中有一项不是文件夹");
  case EISDIR:
    return QStringLiteral("这是一个文件夹");
  default:
    return QString::fromLocal8Bit(std::strerror(e));
  }
}

void setError(QString *error, const QString &what, const QString &path, int e) {
  if (error)
    *error = what.arg(QDir::toNativeSeparators(path), describeErrno(e));
}

// Makes the entries of a folder (a rename) durable.
void syncFolder(const QString &folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

bool writeAll(int fd, const char *data, ssize_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, data, size_t(n));
    if (w < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    data += w;
    n -= w;
  }
  return true;
}

// Copies the open file `in` into `out`; false with errno set on failure.
bool copyContents(int in, int out) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t r = ::read(in, buffer, sizeof buffer);
    if (r < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    if (r == 0)
      return true;
    if (!writeAll(out, buffer, r))
      return false;
  }
}

} // namespace

void setSwapHook(SwapHook hook) { swapHook() = std::move(hook); }

bool replaceFile(const QString &from, const QString &to, QString *error) {
  if (swapHook())
    swapHook()(SwapMoment::BeforeRename, to);
  if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
    setError(error, QStringLiteral("无法替换文件 %1：%2"), to, errno);
    return false;
  }
  syncFolder(QFileInfo(to).absolutePath());
  if (swapHook())
    swapHook()(SwapMoment::AfterRename, to);
  return true;
}

bool copyFileSafely(const QString &from, const QString &to, QString *error) {
  const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    setError(error, QStringLiteral("无法读取文件 %1：%2"), from, errno);
    return false;
  }
  struct stat st {};
  if (::fstat(in, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(in);
    setError(error, QStringLiteral("无法读取文件 %1：%2"), from, EISDIR);
    return false;
  }
  QByteArray temp = QFile::encodeName(to) + ".tmpXXXXXX";
  const int out = ::mkostemp(temp.data(), O_CLOEXEC);
  if (out < 0) {
    const int e = errno;
    ::close(in);
    setError(error, QStringLiteral("无法写入 %1：%2"), to, e);
    return false;
  }
  const QString tempPath = QFile::decodeName(temp);
  // The copy keeps the permissions of the original, as a plain copy does.
  if (st.st_mode != 0)
    ::fchmod(out, st.st_mode & 0777);
  bool ok = copyContents(in, out);
  int e = errno;
  ::close(in);
  // The data must be on the disk before the rename makes it the file.
  if (ok && ::fsync(out) != 0) {
    ok = false;
    e = errno;
  }
  if (::close(out) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (!ok) {
    ::unlink(temp.constData());
    setError(error, QStringLiteral("无法写入 %1：%2"), to, e);
    return false;
  }
  if (!replaceFile(tempPath, to, error)) {
    ::unlink(temp.constData());
    return false;
  }
  return true;
}

} // namespace files
