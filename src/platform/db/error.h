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

} // namespace db
