#pragma once
// Pictures chosen by the operator (a photo, a background) read without
// trusting the file: only a regular file of at most kMaxPictureBytes is
// opened (never a pipe, device or folder, which could block the window for
// ever), a picture larger than kMaxPictureSide on either side is refused
// from its header before it is decoded, and a picture is taken only when its
// loader read it whole: a loader that fails, complains while it decodes
// (a damaged JPEG) or runs out of the file before the picture is complete is
// refused with its reason.
#include <QImage>
#include <QString>

namespace files {

inline constexpr qint64 kMaxPictureBytes = 20ll * 1024 * 1024;
inline constexpr int kMaxPictureSide = 4000;

// The picture of the file; a null image and the reason for the operator
// ("图片文件不完整或已损坏：...") when it is refused.
QImage loadPicture(const QString &path, QString *error = nullptr);

} // namespace files
