#pragma once
// The one error type of the engine layer: it carries the engine's own message.
#include <QString>
#include <stdexcept>

namespace db {

class Error : public std::runtime_error {
public:
  explicit Error(const QString &message)
      : std::runtime_error(message.toStdString()), m_message(message) {}
  const QString &message() const { return m_message; }

private:
  QString m_message;
};

// The engine's message as the operator reads it: the common failures (disk
// full, read-only file, file locked, not a database, unreadable or damaged
// file) said in Chinese, followed by the engine's own text in brackets;
// other texts (and texts that already say more than the engine's message)
// unchanged.
QString operatorText(const QString &engineText);

} // namespace db
