/*
 * Hashes and checks passwords through libsodium, and compares a new password typed twice. The
 * library is initialised before either hashing call. A stored string carries its own salt and cost
 * settings, so checking needs nothing else.
 */
#include "app/password.h"

#include "platform/dialogs/dialogs.h"

#include <QLineEdit>

#include <cstring>
#include <sodium.h>
#include <stdexcept>

namespace security {

namespace {

void ensureSodium() {
  // Runs once per process; sodium_init() returns 1 when already initialised, so only a negative
  // result is a failure.
  static const int ready = sodium_init();
  if (ready < 0)
    throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString hashPassword(const QString &plain) {
  ensureSodium();
  const QByteArray bytes = plain.toUtf8();
  char out[crypto_pwhash_STRBYTES];
  // Each call draws a new random salt, so two hashes of one password differ and can't be compared
  // for equality.
  if (crypto_pwhash_str(out, bytes.constData(), quint64(bytes.size()),
                        crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw std::runtime_error("out of memory while hashing a password");
  return QString::fromLatin1(out);
}

bool verifyPassword(const QVariant &stored, const QString &typed) {
  if (stored.isNull() || !stored.isValid())
    return false;
  const QByteArray hash = stored.toString().toLatin1();
  static constexpr char prefix[] = "$argon2id$";
  // The length must leave room for the closing NUL in the buffer below, and an embedded NUL would
  // cut the value short.
  if (!hash.startsWith(prefix) || hash.size() >= qsizetype(crypto_pwhash_STRBYTES) ||
      hash.contains('\0'))
    return false;
  ensureSodium();
  // The library reads up to a NUL within a buffer of this fixed size.
  char buffer[crypto_pwhash_STRBYTES] = {};
  std::memcpy(buffer, hash.constData(), size_t(hash.size()));
  const QByteArray bytes = typed.toUtf8();
  return crypto_pwhash_str_verify(buffer, bytes.constData(), quint64(bytes.size())) == 0;
}

bool refuseDifferentPasswords(QWidget *window, QLineEdit *password, QLineEdit *again) {
  // Two empty fields count as the same.
  if (password->text().trimmed() == again->text().trimmed())
    return false;
  dialogs::error(window, QStringLiteral(u"两次密码不同,请重新输入！"));
  password->clear();
  again->clear();
  password->setFocus();
  return true;
}

} // namespace security
