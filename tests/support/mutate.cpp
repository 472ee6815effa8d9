/*
 * Works on its own copy of the bytes, choosing a place and a kind of change afresh in each round
 * from the caller's generator, which moves on with every draw.
 */
#include "support/mutate.h"

namespace testsupport {

QByteArray mutated(QByteArray bytes, QRandomGenerator &random, int most, int insertMost,
                   bool appendOnly) {
  const int changes = 1 + int(random.bounded(most));
  for (int k = 0; k < changes && !bytes.isEmpty(); ++k) {
    const qsizetype at = qsizetype(random.bounded(quint32(bytes.size())));
    switch (random.bounded(4)) {
    case 0:
      bytes[at] = char(random.bounded(256));
      break;
    case 1:
      bytes[at] = char(bytes[at] ^ (1 << random.bounded(8)));
      break;
    case 2:
      // A cut at 0 still leaves one byte, so the next round has a place to draw.
      bytes.truncate(std::max<qsizetype>(at, 1));
      break;
    default: {
      const QByteArray more(1 + int(random.bounded(insertMost)), char(random.bounded(256)));
      if (appendOnly)
        bytes.append(more);
      else
        bytes.insert(at, more);
    }
    }
  }
  return bytes;
}

} // namespace testsupport
