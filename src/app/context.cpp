#include "app/context.h"

#include "app/schoolmsDM.h"

#include <QDir>
#include <QLockFile>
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

bool Context::lockDatabase() {
  if (m_lock && m_lock->isLocked())
    return true;
  m_lock = std::make_unique<QLockFile>(lockPath());
  // No age limit: a lock is stale only when the copy that wrote it is gone.
  m_lock->setStaleLockTime(0);
  if (m_lock->tryLock(0))
    return true;
  return m_lock->error() != QLockFile::LockFailedError;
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

void WindowRegistry::added(QWidget *w) {
  w->hide();
  m_order.push_back(w);
  if (w->objectName().isEmpty())
    w->setObjectName(QString::fromLatin1(w->metaObject()->className()));
  if (m_bindEdits)
    m_bindEdits(w);
}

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
