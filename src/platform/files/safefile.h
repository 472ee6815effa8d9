#pragma once
// Whole-file copies and replacements that never leave a half file where a
// good one was. Every file written over is first written to a temporary file
// in the same folder, flushed to disk, and then renamed into place: a rename
// within one folder either happens entirely or not at all, so after a failure
// (or a crash, or a power cut) the target is the old file or the new one,
// never a mix.
#include <QString>
#include <functional>

namespace files {

// Copies `from` to `to` through a temporary file beside `to` that is renamed
// into place when complete. On failure `to` is as it was, the temporary file is
// gone and `error` (when given) holds a message for the operator.
bool copyFileSafely(const QString &from, const QString &to, QString *error = nullptr);

// Renames `from` over `to` (same folder) and makes the rename durable. On
// failure `to` is as it was.
bool replaceFile(const QString &from, const QString &to, QString *error = nullptr);

// A hook called just before and just after each file is renamed into place
// (tests use it to stop the process at the worst moment). Empty by default.
enum class SwapMoment { BeforeRename, AfterRename };
using SwapHook = std::function<void(SwapMoment moment, const QString &target)>;
void setSwapHook(SwapHook hook);

} // namespace files
