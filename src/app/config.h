#pragma once
// The configuration file: the program's path with ".INI", section "schoolms".
#include <QString>

namespace app {

class Config {
public:
  explicit Config(const QString &iniPath) : m_path(iniPath) {}
  const QString &path() const { return m_path; }

  // A key of section "schoolms", or the default when the file or key is absent.
  QString value(const QString &key, const QString &defaultValue = {}) const;
  // Writes a key of section "schoolms"; false when the file cannot be written.
  bool setValue(const QString &key, const QString &value);

  // The keys and their defaults.
  QString inputMethod() const { return value(QStringLiteral("Input")); }
  QString databasePassword() const;
  // "Engine=postgresql" puts the seat on a server that several seats share,
  // "Server" being its libpq connection string; without the key the seat uses
  // the encrypted file beside the program.
  bool usesServer() const;
  QString server() const { return value(QStringLiteral("Server")); }
  // Folder of the copies made at every exit ("hmbak" in the home folder).
  QString exitBackupFolder() const;

  static QString defaultDatabasePassword() { return QStringLiteral("pq35mz09bkds"); }

private:
  QString m_path;
};

// The connection text for the database file beside the program.
QString BuildConnectionString(const QString &exeFolder, const QString &password);

} // namespace app
