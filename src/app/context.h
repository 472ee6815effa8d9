#pragma once
// The context of one run: the executable folder, the configuration, the data
// module, the window registry and the process-wide input-method name. One
// context exists per run (tests make one per case with a folder of their own);
// every part of the program reaches shared things through it.
#include "app/config.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <vector>

class QWidget;

namespace files {
class ExclusiveLock;
}
class TschoolmsDMForm;

namespace app {

class WindowRegistry {
public:
  ~WindowRegistry();

  // Registers every window of the program in the fixed order and makes the
  // first, the login window; the input-method name goes to the edits that
  // take it as each window is made.
  void createAll();

  // The window of class T. Every window is made once, hidden, at its first
  // reach (here, in all(), or by makeRestWhenIdle()); nullptr when no window
  // of the class is registered, or while it is being made.
  template <class T> T *get() {
    auto it = m_byType.find(std::type_index(typeid(T)));
    return it == m_byType.end() ? nullptr : static_cast<T *>(make(it->second));
  }
  // Every window in the fixed order; those not made yet are made first.
  const std::vector<QWidget *> &all();
  // The first window registered (the login window), made if it is not.
  QWidget *first();
  // Makes the windows not made yet, in the fixed order, one a turn of the
  // event loop, so that they are ready before they are needed while the
  // operator is still at the login window; `done` runs once every window is
  // made.
  void makeRestWhenIdle(std::function<void()> done = {});
  // The number of windows registered.
  std::size_t size() const { return m_slots.size(); }
  // The windows made so far, in the order they were made.
  const std::vector<QWidget *> &made() const { return m_made; }
  // Destroys every window (end of the run) and forgets the registrations.
  void clear();

  // The functions of the main window, by function name: what a granted
  // function does. A name without a handler opens nothing.
  void setFunction(const QString &name, std::function<void()> handler);
  bool hasFunction(const QString &name) const;
  bool runFunction(const QString &name);

  // A window made once for the run, found by its class (and by a key of its
  // owner when one is given); adopt() takes one that is not found by class
  // (a window built from a declaration alone), found by its key. Made by
  // `make` at its first reach; it is then hidden, kept to the end of the run
  // and its input-method edits listed by class name are bound.
  using Key = std::pair<const void *, int>;
  template <class T>
  void add(
      std::function<T *()> make = [] { return new T; }, std::optional<Key> key = {}) {
    const std::size_t i = slot([make = std::move(make)]() -> QWidget * { return make(); });
    m_byType[std::type_index(typeid(T))] = i;
    if (key)
      m_byKey[*key] = i;
  }
  void adopt(Key key, std::function<QWidget *()> make) { m_byKey[key] = slot(std::move(make)); }
  QWidget *adopted(Key key);
  // Runs `then` on the window once it is made (at once when it is).
  template <class T> void whenMade(std::function<void(T *)> then) {
    auto it = m_byType.find(std::type_index(typeid(T)));
    if (it != m_byType.end())
      whenMade(it->second, [then = std::move(then)](QWidget *w) { then(static_cast<T *>(w)); });
  }
  void whenMade(Key key, std::function<void(QWidget *)> then);

private:
  struct Slot {
    std::function<QWidget *()> make;
    std::vector<std::function<void(QWidget *)>> then;
    QWidget *window = nullptr;
    bool making = false;
  };
  std::size_t slot(std::function<QWidget *()> make);
  QWidget *make(std::size_t index);
  void whenMade(std::size_t index, std::function<void(QWidget *)> then);
  void makeNextWhenIdle();

  // The edits a window takes the input method in, by its class (set by
  // createAll).
  std::function<void(QWidget *)> m_bindEdits;
  std::vector<Slot> m_slots; // in the fixed order
  std::unordered_map<std::type_index, std::size_t> m_byType;
  std::map<Key, std::size_t> m_byKey;
  std::vector<QWidget *> m_made;  // in the order they were made
  std::vector<QWidget *> m_order; // all(): in the fixed order
  bool m_idleMaking = false;
  bool m_clearing = false;
  std::function<void()> m_idleDone;
  std::vector<std::pair<QString, std::function<void()>>> m_functions;
};

// The folder that holds the database ("data/school.vqd"), the INI and the
// backup folder of a program living in exeFolder. A folder the user may write
// to (the build folder, a portable copy on a USB stick) keeps them beside the
// program. An installed program (a folder under /usr, where even the super
// user must not leave files, or one the user cannot write to) keeps them in
// the user's data folder: $XDG_DATA_HOME/<programName>, by default
// ~/.local/share/<programName>. With a trailing separator.
QString dataFolder(const QString &exeFolder, const QString &programName);

// Writes the database the program ships with (schema and shipped rows) at a
// path, encrypted with a password; throws db::Error. The program hands in
// mkdb's writer, which lives above this core.
using ShippedDatabaseWriter = std::function<void(const QString &path, const QString &password)>;

class Context {
public:
  // exeFolder: the folder of the program, with or without a trailing
  // separator; programName: the executable's name without extension.
  explicit Context(const QString &exeFolder,
                   const QString &programName = QStringLiteral("schoolms"));
  ~Context();
  Context(const Context &) = delete;
  Context &operator=(const Context &) = delete;

  // With a trailing separator.
  const QString &exeFolder() const { return m_exeFolder; }
  // Where the database, the INI and the backup folder live (dataFolder()).
  const QString &dataFolder() const { return m_dataFolder; }
  bool installed() const { return m_dataFolder != m_exeFolder; }
  // The database: "data/school.vqd" in the data folder, or the file named by
  // the INI key "DatabaseFile" (a shared file; relative to the data folder).
  QString databasePath() const;
  // The default folder of manual backups ("backup" in the data folder).
  QString backupFolder() const { return m_dataFolder + QStringLiteral("backup"); }
  // Where the picture dialog starts: "背景图片" beside the program, or the
  // pictures the package installs.
  QString picturesFolder() const;

  // The first start of an installed program writes the shipped database into
  // the user's data folder; false (with the reason in `error`) when that
  // failed. Nothing happens beside a portable program, for a configured
  // "DatabaseFile", or when the database is there.
  void setShippedDatabaseWriter(ShippedDatabaseWriter w) { m_writer = std::move(w); }
  bool writeShippedDatabaseIfFirstStart(QString *error);
  Config &config() { return m_config; }
  TschoolmsDMForm &dm() { return *m_dm; }
  WindowRegistry &windows() { return m_windows; }

  // The connection text for the database beside the program.
  QString connectionString() const;
  // Closes the connection, sets its text and opens it. Throws db::Error.
  void reconnect();

  // One running copy of the program per database file (seats on the server
  // share its database and take no lock): a kernel lock on the file
  // "school.vqd.lock" beside the database, held for the run and released by
  // the system when the process ends, so a lock file left behind, whatever
  // it holds, never stops a start. Empty when the lock is held (or when the
  // database file is missing, which the connection then reports); otherwise
  // the message for the operator: another copy runs, or the lock cannot be
  // taken (the message names the folder and the reason).
  QString lockDatabase();
  QString lockPath() const;

  // Removes what a crash of this program left behind: its temporary files
  // in the data folder, the backup folder and the exit-backup folder, a
  // half-written compaction target and an abandoned restore copy. Only the
  // names this program writes, and only files no running process holds.
  // Does nothing unless the lock is held.
  void removeLeftovers();

  // Read from "Input" once at start-up.
  const QString &inputMethodName() const { return m_inputMethodName; }
  void setInputMethodName(const QString &n) { m_inputMethodName = n; }

  // The operator picked in the login window (CurrentOperator): set when the
  // login window fills its list, when a name is picked, and by a successful
  // shift change. The permission gate checks it.
  const QString &currentOperator() const { return m_currentOperator; }
  void setCurrentOperator(const QString &name) { m_currentOperator = name; }

  // The splash stays up until the first successful login.
  void setSplash(QWidget *splash) { m_splash = splash; }
  QWidget *splash() const { return m_splash; }
  void destroySplash();

private:
  QString m_exeFolder;
  QString m_dataFolder;
  Config m_config;
  ShippedDatabaseWriter m_writer;
  std::unique_ptr<TschoolmsDMForm> m_dm;
  WindowRegistry m_windows;
  QString m_inputMethodName;
  QString m_currentOperator;
  QWidget *m_splash = nullptr;
  std::unique_ptr<files::ExclusiveLock> m_lock;
};

// The context of this run.
Context &ctx();
bool hasContext();

// Shorthands.
TschoolmsDMForm &dm();
template <class T> T *window() { return ctx().windows().get<T>(); }

} // namespace app
