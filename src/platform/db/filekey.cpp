#include "platform/db/filekey.h"

#include <QFile>
#include <atomic>
#include <mutex>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sqlcipher/sqlite3.h>
#include <vector>

namespace db {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// A handful of files at most are opened with a handful of passwords.
constexpr size_t kKeptKeys = 8;

std::atomic<int> g_derivations{0};

// The kept keys, oldest first; wiped when dropped and when the process ends.
struct KeptKeys {
  struct Entry {
    QByteArray id;
    QByteArray key;
  };
  std::mutex mutex;
  std::vector<Entry> entries;
  ~KeptKeys() {
    for (Entry &e : entries)
      OPENSSL_cleanse(e.key.data(), size_t(e.key.size()));
  }
};
KeptKeys &kept() {
  static KeptKeys k;
  return k;
}

QByteArray firstValue(sqlite3 *h, const char *sql) {
  sqlite3_stmt *st = nullptr;
  QByteArray out;
  if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    out = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  return out;
}

// The rounds of the engine's derivation when it is the one repeated here
// (SQLCipher 3: PBKDF2 with HMAC-SHA1 into a 32-byte AES key); 0 otherwise,
// and then the engine derives every key itself.
int engineRounds() {
  static const int rounds = [] {
    sqlite3 *h = nullptr;
    int n = 0;
    if (sqlite3_open_v2(":memory:", &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        firstValue(h, "PRAGMA cipher_version").startsWith("3."))
      n = firstValue(h, "PRAGMA cipher_default_kdf_iter").toInt();
    sqlite3_close(h);
    return n;
  }();
  return rounds;
}

QByteArray saltOf(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  const QByteArray salt = f.read(kSaltBytes);
  return salt.size() == kSaltBytes ? salt : QByteArray();
}

// Which password, salt and rounds a key belongs to, without the password.
QByteArray keyId(const QByteArray &password, const QByteArray &salt, int rounds) {
  QByteArray input = QByteArray::number(rounds) + '\n' + salt + password;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  QByteArray id;
  if (EVP_Digest(input.constData(), size_t(input.size()), digest, &length, EVP_sha256(), nullptr) ==
      1)
    id = QByteArray(reinterpret_cast<const char *>(digest), int(length));
  OPENSSL_cleanse(input.data(), size_t(input.size()));
  return id;
}

// The engine's form of a raw key: x'<64 hex digits>'.
QByteArray rawKeyText(const QByteArray &key) {
  QByteArray text;
  text.reserve(2 * kKeyBytes + 3);
  text += "x'";
  static const char digits[] = "0123456789abcdef";
  for (const char c : key) {
    text += digits[(uchar(c) >> 4) & 0xf];
    text += digits[uchar(c) & 0xf];
  }
  text += '\'';
  return text;
}

} // namespace

FileKey::FileKey(const QString &path, const QString &password) {
  const QByteArray pw = password.toUtf8();
  const int rounds = engineRounds();
  // An empty password means a file without encryption: the engine is given
  // it as it is.
  const QByteArray salt = rounds > 0 && !pw.isEmpty() ? saltOf(path) : QByteArray();
  if (salt.isEmpty()) {
    m_text = pw;
    if (!pw.isEmpty())
      ++g_derivations;
    return;
  }
  const QByteArray id = keyId(pw, salt, rounds);
  if (id.isEmpty()) {
    m_text = pw;
    ++g_derivations;
    return;
  }
  {
    KeptKeys &k = kept();
    const std::lock_guard<std::mutex> lock(k.mutex);
    for (const KeptKeys::Entry &e : k.entries)
      if (e.id == id) {
        m_text = rawKeyText(e.key);
        return;
      }
  }
  QByteArray key(kKeyBytes, '\0');
  ++g_derivations;
  if (PKCS5_PBKDF2_HMAC_SHA1(
          pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
          kSaltBytes, rounds, kKeyBytes, reinterpret_cast<unsigned char *>(key.data())) != 1) {
    m_text = pw; // the engine derives it then
    return;
  }
  m_text = rawKeyText(key);
  m_key = key;
  m_id = id;
}

FileKey::~FileKey() {
  OPENSSL_cleanse(m_text.data(), size_t(m_text.size()));
  OPENSSL_cleanse(m_key.data(), size_t(m_key.size()));
}

void FileKey::opened() {
  if (m_id.isEmpty())
    return;
  KeptKeys &k = kept();
  const std::lock_guard<std::mutex> lock(k.mutex);
  for (const KeptKeys::Entry &e : k.entries)
    if (e.id == m_id)
      return;
  if (k.entries.size() >= kKeptKeys) {
    OPENSSL_cleanse(k.entries.front().key.data(), size_t(k.entries.front().key.size()));
    k.entries.erase(k.entries.begin());
  }
  // A deep copy: the kept bytes are never shared with this object's, which
  // are wiped when it goes.
  k.entries.push_back({m_id, QByteArray(m_key.constData(), m_key.size())});
}

int FileKey::derivations() { return g_derivations.load(); }

} // namespace db
