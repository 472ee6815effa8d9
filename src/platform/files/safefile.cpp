#include "platform/files/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

SwapHook &swapHook() {
  static SwapHook hook;
  return hook;
}

FailureHook &failureHook() {
  static FailureHook hook;
  return hook;
}

// 0 when the step may run; otherwise the errno it fails with (set in errno).
int injected(Step step, const QString &path) {
  if (!failureHook())
    return 0;
  const int e = failureHook()(step, path);
  if (e != 0)
    errno = e;
  return e;
}

void setError(QString *error, const QString &what, const QString &path, int e) {
  if (error)
    *error = what.arg(QDir::toNativeSeparators(path), describeErrno(e));
}

int checkedFsync(int fd, const QString &path) {
  if (injected(Step::SyncFile, path))
    return -1;
  while (::fsync(fd) != 0) {
    if (errno != EINTR)
      return -1;
  }
  return 0;
}

int checkedClose(int fd, const QString &path) {
  if (injected(Step::Close, path)) {
    const int e = errno;
    ::close(fd);
    errno = e;
    return -1;
  }
  // A close interrupted on Linux has still released the descriptor.
  if (::close(fd) != 0 && errno != EINTR)
    return -1;
  return 0;
}

// Makes the entries of a folder (a rename, a new file) durable.
bool syncFolder(const QString &folder, QString *error) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    setError(error, QStringLiteral("无法写入文件夹 %1：%2"), folder, errno);
    return false;
  }
  int rc = 0;
  if (injected(Step::SyncFolder, folder))
    rc = -1;
  else
    while ((rc = ::fsync(fd)) != 0 && errno == EINTR) {
    }
  const int e = errno;
  ::close(fd);
  if (rc != 0) {
    setError(error, QStringLiteral("无法写入文件夹 %1：%2"), folder, e);
    return false;
  }
  return true;
}

bool writeAll(int fd, const char *data, ssize_t n, const QString &path) {
  if (injected(Step::Write, path))
    return false;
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

// Copies the open file `in` (of `total` bytes) into `out`, telling
// `progress` the bytes copied after each block; false with errno set on
// failure.
bool copyContents(int in, int out, const QString &outPath, qint64 total,
                  const CopyProgress &progress) {
  char buffer[1 << 16];
  qint64 done = 0;
  for (;;) {
    const ssize_t r = ::read(in, buffer, sizeof buffer);
    if (r < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    if (r == 0)
      return true;
    if (!writeAll(out, buffer, r, outPath))
      return false;
    done += r;
    if (progress)
      progress(done, total);
  }
}

QString folderOf(const QString &path) { return QFileInfo(path).absolutePath(); }

} // namespace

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
  case EIO:
    return QStringLiteral("磁盘读写出错");
  case ELOOP:
    return QStringLiteral("这是一个符号链接");
  default:
    return QString::fromLocal8Bit(std::strerror(e));
  }
}

void setSwapHook(SwapHook hook) { swapHook() = std::move(hook); }
void setFailureHook(FailureHook hook) { failureHook() = std::move(hook); }

QString resolvedTarget(const QString &path) {
  QFileInfo fi(path);
  if (!fi.isSymLink())
    return fi.absoluteFilePath();
  const QString canonical = fi.canonicalFilePath();
  if (!canonical.isEmpty())
    return canonical;
  // A link to nothing (yet): follow it as far as it goes.
  QString at = fi.absoluteFilePath();
  for (int i = 0; i < 40 && QFileInfo(at).isSymLink(); ++i)
    at = QFileInfo(at).symLinkTarget();
  return at;
}

QString temporaryNames(const QString &targetPattern) {
  return QStringLiteral("(?:%1)\\.tmp[A-Za-z0-9]{6}").arg(targetPattern);
}

bool syncFile(const QString &path, QString *error) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    setError(error, QStringLiteral("无法写入 %1：%2"), path, errno);
    return false;
  }
  if (checkedFsync(fd, path) != 0) {
    const int e = errno;
    ::close(fd);
    setError(error, QStringLiteral("无法写入 %1：%2"), path, e);
    return false;
  }
  if (checkedClose(fd, path) != 0) {
    setError(error, QStringLiteral("无法写入 %1：%2"), path, errno);
    return false;
  }
  return syncFolder(folderOf(path), error);
}

bool replaceFile(const QString &from, const QString &to, QString *error) {
  const QString target = resolvedTarget(to);
  if (folderOf(from) != folderOf(target)) {
    // A rename works within one folder only: the new file is copied beside
    // the target first.
    if (!copyFileSafely(from, target, error))
      return false;
    ::unlink(QFile::encodeName(from).constData());
    return true;
  }
  // The old file keeps a second name until the new one is durably in its
  // place, so that a failure after the rename can still put it back.
  const QByteArray targetName = QFile::encodeName(target);
  QByteArray kept;
  if (QFileInfo::exists(target)) {
    for (int attempt = 0; attempt < 8 && kept.isEmpty(); ++attempt) {
      QByteArray candidate = targetName + ".tmp";
      static const char alphabet[] =
          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
      for (int i = 0; i < 6; ++i)
        candidate += alphabet[QRandomGenerator::global()->bounded(62)];
      if (::link(targetName.constData(), candidate.constData()) == 0)
        kept = candidate;
      else if (errno != EEXIST)
        break; // a file system without hard links: no second name
    }
  }
  auto dropKept = [&] {
    if (!kept.isEmpty())
      ::unlink(kept.constData());
  };
  if (swapHook())
    swapHook()(SwapMoment::BeforeRename, target);
  if (injected(Step::Rename, target) ||
      ::rename(QFile::encodeName(from).constData(), targetName.constData()) != 0) {
    setError(error, QStringLiteral("无法替换文件 %1：%2"), to, errno);
    dropKept();
    return false;
  }
  if (!syncFolder(folderOf(target), error)) {
    // The rename may not survive a power cut: the old file goes back.
    if (!kept.isEmpty() && ::rename(kept.constData(), targetName.constData()) == 0)
      syncFolder(folderOf(target), nullptr);
    else
      dropKept();
    return false;
  }
  dropKept();
  if (swapHook())
    swapHook()(SwapMoment::AfterRename, target);
  return true;
}

bool copyFileSafely(const QString &from, const QString &to, QString *error,
                    const CopyProgress &progress) {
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
  const QString target = resolvedTarget(to);
  QByteArray temp = QFile::encodeName(target) + ".tmpXXXXXX";
  // mkostemp creates the file with mode 0600.
  const int out = ::mkostemp(temp.data(), O_CLOEXEC);
  if (out < 0) {
    const int e = errno;
    ::close(in);
    setError(error, QStringLiteral("无法写入 %1：%2"), to, e);
    return false;
  }
  const QString tempPath = QFile::decodeName(temp);
  // Held while it is written, so that a start-up clearing what crashes left
  // behind knows this one is still in use.
  ::flock(out, LOCK_EX | LOCK_NB);
  bool ok = copyContents(in, out, tempPath, qint64(st.st_size), progress);
  int e = errno;
  ::close(in);
  // The data must be on the disk before the rename makes it the file.
  if (ok && checkedFsync(out, tempPath) != 0) {
    ok = false;
    e = errno;
  }
  if (checkedClose(out, tempPath) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (!ok) {
    ::unlink(temp.constData());
    setError(error, QStringLiteral("无法写入 %1：%2"), to, e);
    return false;
  }
  if (!replaceFile(tempPath, target, error)) {
    ::unlink(temp.constData());
    return false;
  }
  return true;
}

int removeLeftovers(const QString &folder, const QString &names) {
  const QRegularExpression pattern(QRegularExpression::anchoredPattern(names));
  int removed = 0;
  const QStringList candidates =
      QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
  for (const QString &name : candidates) {
    if (!pattern.match(name).hasMatch())
      continue;
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
      continue;
    // A file still locked is being written by a running process.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.constData()) == 0)
      ++removed;
    ::close(fd);
  }
  return removed;
}

// --- exclusive lock -----------------------------------------------------------

ExclusiveLock::~ExclusiveLock() { release(); }

void ExclusiveLock::release() {
  if (m_fd >= 0)
    ::close(m_fd);
  m_fd = -1;
}

ExclusiveLock::Result ExclusiveLock::take(const QString &path, QString *error) {
  release();
  const QByteArray name = QFile::encodeName(path);
  auto fail = [&](int e) {
    if (error)
      *error = describeErrno(e);
    return Result::Failed;
  };
  // The lock is never written to, so a file that cannot be opened for
  // writing (a read-only copy, a folder left at that name) serves as well.
  // (An injected failure stands for the first open.)
  int fd = injected(Step::Lock, path)
               ? -1
               : ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EISDIR || errno == EACCES || errno == EROFS || errno == EPERM)) {
    // The reason told is the first one: in a read-only folder without the
    // file the second open fails only because nothing could be created.
    const int first = errno;
    fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
      errno = first;
  }
  if (fd < 0)
    return fail(errno);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR)
      continue;
    const int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK)
      return Result::Busy;
    return fail(e);
  }
  m_fd = fd;
  return Result::Held;
}

} // namespace files
