#include "app/context.h"

#include "app/schoolmsDM.h"
#include "platform/widgets/accessible.h"
#include "platform/widgets/frame.h"

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/files/safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace app {

namespace {
Context *g_context = nullptr;
} // namespace

QString dataFolder(const QString &exeFolder, const QString &programName) {
  const QString beside = QDir::cleanPath(exeFolder) + u'/';
  const QFileInfo folder(beside);
  const QString real = folder.canonicalFilePath();
  const bool system = real == QStringLiteral("/usr") || real.startsWith(QStringLiteral("/usr/"));
  if (folder.isWritable() && !system)
    return beside;
  return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         u'/' + programName) +
         u'/';
}

Context::Context(const QString &exeFolder, const QString &programName)
    : m_exeFolder(QDir::cleanPath(exeFolder) + u'/'),
      m_dataFolder(app::dataFolder(exeFolder, programName)),
      m_config(m_dataFolder + programName + QStringLiteral(".INI")),
      m_dm(std::make_unique<TschoolmsDMForm>()) {
  g_context = this;
}

Context::~Context() {
  m_windows.clear();
  destroySplash();
  if (m_dm)
    m_dm->mainADOC->close();
  m_dm.reset();
  m_lock.reset();
  if (g_context == this)
    g_context = nullptr;
}

QString Context::databasePath() const {
  const QString shared = m_config.value(QStringLiteral("DatabaseFile"));
  if (!shared.isEmpty())
    return QDir::cleanPath(QDir(m_dataFolder).absoluteFilePath(shared));
  return m_dataFolder + QStringLiteral("data/school.vqd");
}

QString Context::picturesFolder() const {
  if (!installed())
    return m_exeFolder + QStringLiteral(u"背景图片");
  // <prefix>/bin/schoolms finds its pictures in <prefix>/share/schoolms.
  return QDir::cleanPath(m_exeFolder + QStringLiteral(u"../share/schoolms/背景图片"));
}

bool Context::writeShippedDatabaseIfFirstStart(QString *error) {
  const QString path = databasePath();
  if (!installed() || !m_writer || !m_config.value(QStringLiteral("DatabaseFile")).isEmpty() ||
      QFileInfo::exists(path))
    return true;
  try {
    m_writer(path, m_config.databasePassword());
  } catch (const db::Error &e) {
    if (error)
      *error = e.message();
    return false;
  }
  return true;
}

QString Context::connectionString() const {
  if (m_config.usesServer())
    return db::ConnectionText::buildServer(m_config.server());
  return db::ConnectionText::build(databasePath(), m_config.databasePassword());
}

void Context::reconnect() {
  db::Connection *c = m_dm->mainADOC;
  if (c->isOpen())
    c->close();
  c->setConnectionString(connectionString());
  c->open();
}

QString Context::lockPath() const {
  return files::resolvedTarget(databasePath()) + QStringLiteral(".lock");
}

QString Context::lockDatabase() {
  // Seats on the server share its database by design.
  if (m_config.usesServer())
    return {};
  if (m_lock && m_lock->isHeld())
    return {};
  if (!QFileInfo::exists(databasePath()))
    return {};
  m_lock = std::make_unique<files::ExclusiveLock>();
  QString reason;
  switch (m_lock->take(lockPath(), &reason)) {
  case files::ExclusiveLock::Result::Held:
    return {};
  case files::ExclusiveLock::Result::Busy:
    return QStringLiteral(
        "禾鸣学校管理系统已经在运行，不能再打开一次。\n请使用已经打开的那个窗口。");
  case files::ExclusiveLock::Result::Failed:
    break;
  }
  const QFileInfo lock(lockPath());
  return QStringLiteral("禾鸣学校管理系统不能启动：不能在文件夹 %1 中锁定数据库（%2）。\n"
                        "请让这个文件夹可以写入，或删除其中的 %3 后再启动。")
      .arg(QDir::toNativeSeparators(lock.absolutePath()), reason, lock.fileName());
}

void Context::removeLeftovers() {
  // Without the lock another copy may own them (or there is no database).
  if (!m_lock || !m_lock->isHeld())
    return;
  // Beside the database: the temporary copies of restore and its safety
  // copy, the abandoned restore copy of earlier versions and a half-written
  // compaction target with its journal.
  // (A linked database has its own folder, and its link's folder holds the
  // safety copy.)
  for (const QString &file : {databasePath(), files::resolvedTarget(databasePath())}) {
    const QString name = QRegularExpression::escape(QFileInfo(file).fileName());
    const QString names =
        files::temporaryNames(name + u'|' + name + QStringLiteral("\\.before-restore|") + name +
                              QStringLiteral("\\.before-upgrade")) +
        u'|' + name + QStringLiteral("\\.restore|school1\\.vqd|school1\\.vqd-journal");
    files::removeLeftovers(QFileInfo(file).absolutePath(), names);
  }
  files::removeLeftovers(backupFolder(), files::temporaryNames(QStringLiteral("school\\.vqb")));
  files::removeLeftovers(m_config.exitBackupFolder(),
                         files::temporaryNames(QStringLiteral("school[0-9]{6}\\.vqb")));
}

void Context::destroySplash() {
  if (!m_splash)
    return;
  m_splash->hide();
  delete m_splash;
  m_splash = nullptr;
}

Context &ctx() {
  Q_ASSERT(g_context);
  return *g_context;
}

bool hasContext() { return g_context != nullptr; }

TschoolmsDMForm &dm() { return ctx().dm(); }

// --- window registry ----------------------------------------------------------

WindowRegistry::~WindowRegistry() { clear(); }

std::size_t WindowRegistry::slot(std::function<QWidget *()> make) {
  m_slots.push_back(Slot{std::move(make), {}, nullptr, false});
  return m_slots.size() - 1;
}

QWidget *WindowRegistry::make(std::size_t index) {
  // Nothing is made while the windows are being destroyed.
  if (m_slots[index].window || m_slots[index].making || m_clearing)
    return m_slots[index].window;
  // The constructor may reach other windows, which are made then; a window
  // reached again while it is being made is not there yet.
  m_slots[index].making = true;
  QWidget *w = m_slots[index].make();
  m_slots[index].making = false;
  m_slots[index].window = w;
  m_made.push_back(w);
  w->hide();
  widgets::closeBoxOnlyWhenFixed(w);
  widgets::nameControls(w);
  if (w->objectName().isEmpty())
    w->setObjectName(QString::fromLatin1(w->metaObject()->className()));
  if (m_bindEdits)
    m_bindEdits(w);
  for (const auto &then : std::exchange(m_slots[index].then, {}))
    then(w);
  return w;
}

const std::vector<QWidget *> &WindowRegistry::all() {
  for (std::size_t i = 0; i < m_slots.size(); ++i)
    make(i);
  m_order.clear();
  for (const Slot &s : m_slots)
    if (s.window)
      m_order.push_back(s.window);
  return m_order;
}

QWidget *WindowRegistry::first() { return m_slots.empty() ? nullptr : make(0); }

void WindowRegistry::makeRestWhenIdle(std::function<void()> done) {
  if (m_idleMaking)
    return;
  m_idleMaking = true;
  m_idleDone = std::move(done);
  makeNextWhenIdle();
}

void WindowRegistry::makeNextWhenIdle() {
  // The timer belongs to the first window made: clearing the registry (the
  // end of the run) destroys it and so cancels the rest.
  if (m_made.empty()) {
    m_idleMaking = false;
    m_idleDone = nullptr;
    return;
  }
  QTimer::singleShot(0, m_made.front(), [this] {
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
      if (!m_slots[i].window && !m_slots[i].making) {
        make(i);
        // Its widgets asked to be polished at the next turn; the window is
        // polished with all its children when it is first shown, and the
        // style work of hidden widgets would only hold up the operator.
        QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
        makeNextWhenIdle();
        return;
      }
    }
    m_idleMaking = false;
    if (const auto done = std::exchange(m_idleDone, nullptr))
      done();
  });
}

QWidget *WindowRegistry::adopted(Key key) {
  auto it = m_byKey.find(key);
  return it == m_byKey.end() ? nullptr : make(it->second);
}

void WindowRegistry::whenMade(std::size_t index, std::function<void(QWidget *)> then) {
  if (QWidget *w = m_slots[index].window)
    then(w);
  else
    m_slots[index].then.push_back(std::move(then));
}

void WindowRegistry::whenMade(Key key, std::function<void(QWidget *)> then) {
  auto it = m_byKey.find(key);
  if (it != m_byKey.end())
    whenMade(it->second, std::move(then));
}

void WindowRegistry::clear() {
  // Destroyed in reverse order of making; the login window, made first, goes
  // last.
  // A window reached while they go finds the windows not destroyed yet.
  m_idleMaking = false;
  m_idleDone = nullptr;
  m_clearing = true;
  while (!m_made.empty()) {
    QWidget *w = m_made.back();
    m_made.pop_back();
    for (Slot &s : m_slots)
      if (s.window == w)
        s.window = nullptr;
    delete w;
  }
  m_clearing = false;
  m_order.clear();
  m_slots.clear();
  m_byType.clear();
  m_byKey.clear();
}

void WindowRegistry::setFunction(const QString &name, std::function<void()> handler) {
  for (auto &[n, h] : m_functions) {
    if (n == name) {
      h = std::move(handler);
      return;
    }
  }
  m_functions.emplace_back(name, std::move(handler));
}

bool WindowRegistry::hasFunction(const QString &name) const {
  for (const auto &[n, h] : m_functions)
    if (n == name)
      return bool(h);
  return false;
}

bool WindowRegistry::runFunction(const QString &name) {
  for (const auto &[n, h] : m_functions) {
    if (n == name && h) {
      h();
      return true;
    }
  }
  return false;
}

} // namespace app
