#include "app/context.h"

#include "app/schoolmsDM.h"

#include "platform/files/safefile.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace app {

namespace {
Context *g_context = nullptr;
} // namespace

Context::Context(const QString &exeFolder, const QString &programName)
    : m_exeFolder(QDir::cleanPath(exeFolder) + u'/'),
      m_config(QDir::cleanPath(exeFolder) + u'/' + programName + QStringLiteral(".INI")),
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

QString Context::connectionString() const {
  return BuildConnectionString(m_exeFolder, m_config.databasePassword());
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
  const QString dataNames =
      files::temporaryNames(QStringLiteral("school\\.vqd|school\\.vqd\\.before-restore")) +
      QStringLiteral("|school\\.vqd\\.restore|school1\\.vqd|school1\\.vqd-journal");
  QStringList dataFolders{QFileInfo(databasePath()).absolutePath(),
                          QFileInfo(files::resolvedTarget(databasePath())).absolutePath()};
  dataFolders.removeDuplicates();
  for (const QString &folder : dataFolders)
    files::removeLeftovers(folder, dataNames);
  files::removeLeftovers(m_exeFolder + QStringLiteral("backup"),
                         files::temporaryNames(QStringLiteral("school\\.vqb")));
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

void WindowRegistry::clear() {
  // Destroyed in reverse order of creation; the login window, created first,
  // goes last.
  for (auto it = m_order.rbegin(); it != m_order.rend(); ++it)
    delete *it;
  m_order.clear();
  m_byType.clear();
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
