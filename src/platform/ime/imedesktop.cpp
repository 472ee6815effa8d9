// The desktop's input-method framework: Fcitx 5 or IBus where installed
// (the one the session uses first), otherwise none.
#include "platform/ime/imedesktop.h"

#include "platform/ime/ime.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

namespace ime {

QStringList parseIbusEngines(const QString &output) {
  QStringList names;
  for (const QString &raw : output.split(u'\n')) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.endsWith(u':') || line.startsWith(QStringLiteral("language:")))
      continue;
    const qsizetype dash = line.indexOf(QStringLiteral(" - "));
    const QString name = (dash >= 0 ? line.left(dash) : line).trimmed();
    if (!name.isEmpty() && !name.contains(u' ') && !names.contains(name))
      names << name;
  }
  return names;
}

QStringList parseFcitx5Profile(const QString &profile) {
  QStringList names;
  bool inItem = false;
  for (const QString &raw : profile.split(u'\n')) {
    const QString line = raw.trimmed();
    if (line.startsWith(u'[')) {
      // [Groups/0/Items/1]
      inItem = line.contains(QStringLiteral("/Items/"));
      continue;
    }
    if (!inItem || !line.startsWith(QStringLiteral("Name=")))
      continue;
    const QString name = line.mid(5).trimmed();
    if (!name.isEmpty() && !names.contains(name))
      names << name;
  }
  return names;
}

namespace {

// Runs a command with arguments and returns its standard output; empty when
// it cannot be started or does not finish in time.
QString run(const QString &program, const QStringList &args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.start(program, args, QIODevice::ReadOnly);
  if (!p.waitForStarted(2000))
    return {};
  if (!p.waitForFinished(3000)) {
    p.kill();
    p.waitForFinished(500);
    return {};
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

class Ibus : public Framework {
public:
  explicit Ibus(QString program) : m_program(std::move(program)) {}
  QStringList installed() override {
    if (!m_listed) {
      m_names = parseIbusEngines(run(m_program, {QStringLiteral("list-engine")}));
      m_listed = true;
    }
    return m_names;
  }
  void activate(const QString &name) override {
    if (installed().contains(name))
      QProcess::startDetached(m_program, {QStringLiteral("engine"), name});
  }

private:
  QString m_program;
  QStringList m_names;
  bool m_listed = false;
};

class Fcitx5 : public Framework {
public:
  explicit Fcitx5(QString remote) : m_remote(std::move(remote)) {}
  QStringList installed() override {
    if (!m_listed) {
      QFile f(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
              QStringLiteral("/fcitx5/profile"));
      if (f.open(QIODevice::ReadOnly))
        m_names = parseFcitx5Profile(QString::fromUtf8(f.readAll()));
      m_listed = true;
    }
    return m_names;
  }
  void activate(const QString &name) override {
    if (installed().contains(name))
      QProcess::startDetached(m_remote, {QStringLiteral("-s"), name});
  }

private:
  QString m_remote;
  QStringList m_names;
  bool m_listed = false;
};

std::unique_ptr<Framework> detect() {
  const QString fcitx = QStandardPaths::findExecutable(QStringLiteral("fcitx5-remote"));
  const QString ibus = QStandardPaths::findExecutable(QStringLiteral("ibus"));
  // The framework the session names comes first.
  const QString session =
      QString::fromLocal8Bit(qgetenv("QT_IM_MODULE") + ' ' + qgetenv("XMODIFIERS")).toLower();
  const bool preferIbus = session.contains(QStringLiteral("ibus"));
  if (!ibus.isEmpty() && (preferIbus || fcitx.isEmpty()))
    return std::make_unique<Ibus>(ibus);
  if (!fcitx.isEmpty())
    return std::make_unique<Fcitx5>(fcitx);
  return nullptr;
}

} // namespace

Framework *desktopFramework() {
  static const std::unique_ptr<Framework> framework = detect();
  return framework.get();
}

} // namespace ime
