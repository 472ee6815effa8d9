#pragma once
// Whole-file copies and replacements that never leave a half file where a
// good one was. Every file written over is first written to a temporary file
// in the same folder, flushed to disk, and then renamed into place: a rename
// within one folder either happens entirely or not at all, so after a failure
// (or a crash, or a power cut) the target is the old file or the new one,
// never a mix. Every write, flush, close, rename and folder flush is checked;
// a failure fails the whole operation and leaves the target as it was.
//
// Files written here are readable by their owner only (mode 0600): they are
// database files, whose key is in the configuration beside the program.
#include <QString>
#include <functional>

namespace files {

// Told the bytes copied so far and the size of the file being copied.
using CopyProgress = std::function<void(qint64 done, qint64 total)>;

// Copies `from` to `to` through a temporary file beside `to` that is renamed
// into place when complete. On failure `to` is as it was, the temporary file is
// gone and `error` (when given) holds a message for the operator. When `to` is
// a symbolic link, the file it points to is replaced and the link stays.
// `progress` is told after each block copied.
bool copyFileSafely(const QString &from, const QString &to, QString *error = nullptr,
                    const CopyProgress &progress = {});

// Renames `from` over `to` and makes the rename durable. When `to` is a
// symbolic link, the file it points to is replaced. On failure `to` is as it
// was.
bool replaceFile(const QString &from, const QString &to, QString *error = nullptr);

// Flushes a finished file to disk (data and its folder entry), checking every
// step. False with `error` set on failure.
bool syncFile(const QString &path, QString *error = nullptr);

// The file a path names once symbolic links are followed; the path itself
// when it is no link.
QString resolvedTarget(const QString &path);

// The names of the temporary files written beside a target whose name
// matches the regular expression `targetPattern` ("school\\.vqb" matches
// "school.vqb.tmpAbc123"), for clearing what a crash left behind.
QString temporaryNames(const QString &targetPattern);

// Removes the files of `folder` whose names match the regular expression
// `names` entirely and that
// no running process is still writing (every temporary file is held under
// an exclusive lock while it is written). Returns how many were removed.
int removeLeftovers(const QString &folder, const QString &names);

// An exclusive lock held on a file through the kernel (flock): released when
// the holder closes it or dies, whatever the file holds. Any file can serve,
// an empty one, one with old contents, even a folder.
class ExclusiveLock {
public:
  enum class Result { Held, Busy, Failed };
  ExclusiveLock() = default;
  ~ExclusiveLock();
  ExclusiveLock(const ExclusiveLock &) = delete;
  ExclusiveLock &operator=(const ExclusiveLock &) = delete;

  // Creates the file when missing and takes the lock without waiting. Busy
  // when another holder has it; Failed, with the reason in `error`, when the
  // file cannot be created or opened or the lock cannot be taken.
  Result take(const QString &path, QString *error = nullptr);
  bool isHeld() const { return m_fd >= 0; }
  void release();

private:
  int m_fd = -1;
};

// A hook called just before and just after each file is renamed into place
// (tests use it to stop the process at the worst moment). Empty by default.
enum class SwapMoment { BeforeRename, AfterRename };
using SwapHook = std::function<void(SwapMoment moment, const QString &target)>;
void setSwapHook(SwapHook hook);

// A hook asked before each checked system call of this layer; a non-zero
// result makes the call fail with that errno instead (tests use it to make
// a disk fail at a chosen step). `path` is the file written, the folder
// flushed, the rename's target or the lock file. Empty by default.
enum class Step { Write, SyncFile, Close, SyncFolder, Rename, Lock };
using FailureHook = std::function<int(Step step, const QString &path)>;
void setFailureHook(FailureHook hook);

// What an errno means, in the operator's words.
QString describeErrno(int e);

} // namespace files
