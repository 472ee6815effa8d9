#pragma once
// The key of an encrypted database file. The engine turns a password into the
// file's key with 64,000 rounds of PBKDF2 over the password and the salt in
// the file's first 16 bytes, about 45 ms each time a file is opened. The
// process does that once per password and salt: the key that opened a file is
// kept (in memory only, never written or shown) and given to the engine as a
// raw key the next time a file with that salt is opened with that password,
// for instance the compacted file, which keeps the source's salt, or the live
// file reopened after a backup. A different password or a different salt
// never finds another's key; a wrong password is derived and refused as ever.
#include <QByteArray>
#include <QString>

namespace db {

class FileKey {
public:
  // The key for the file at `path` with `password`: the kept one, or derived
  // now from the salt the file holds. A file without a salt yet (new, empty)
  // or an engine whose derivation this does not know gets the password
  // itself, which the engine derives.
  FileKey(const QString &path, const QString &password);
  ~FileKey();
  FileKey(const FileKey &) = delete;
  FileKey &operator=(const FileKey &) = delete;

  // What to give the engine's key call.
  const char *data() const { return m_text.constData(); }
  int size() const { return int(m_text.size()); }

  // Keeps a key derived here once it has opened the file (the engine read
  // the file's schema with it): only a key proven right is ever reused.
  void opened();

  // How many keys this process has derived from passwords (here or in the
  // engine) since it started.
  static int derivations();

private:
  QByteArray m_text; // the raw key "x'<64 hex digits>'" or the password
  QByteArray m_id;   // which password and salt; empty when nothing is to be kept
  QByteArray m_key;  // the 32 key bytes derived here, to be kept
};

} // namespace db
