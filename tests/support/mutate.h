#pragma once
// Random changes of a file's bytes for the bounded fuzz tests: a fixed seed
// gives the same cases on every run.
#include <QByteArray>
#include <QRandomGenerator>

namespace testsupport {

// The bytes with 1 to `most` changes, each a byte overwritten, a bit
// flipped, the bytes cut off at a point, or up to `insertMost` equal bytes
// put in at a point (appended at the end when `appendOnly`).
QByteArray mutated(QByteArray bytes, QRandomGenerator &random, int most, int insertMost,
                   bool appendOnly = false);

} // namespace testsupport
