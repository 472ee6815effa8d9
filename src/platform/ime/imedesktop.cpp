// The desktop's input-method framework: Fcitx 5 or IBus where installed
// (the one the session uses first), otherwise none.
#include "platform/ime/imedesktop.h"

#include "platform/ime/ime.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <functional>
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

// A framework driven by one command: the list is read once, switching runs
// the command with the switch arguments and the name.
class CommandFramework : public Framework {
public:
  CommandFramework(QString program, QStringList switchArgs, std::function<QStringList()> list)
      : m_program(std::move(program)), m_switchArgs(std::move(switchArgs)),
        m_list(std::move(list)) {}
  QStringList installed() override {
    if (!m_listed) {
      m_names = m_list();
      m_listed = true;
    }
    return m_names;
  }
  void activate(const QString &name) override {
    if (installed().contains(name))
      QProcess::startDetached(m_program, m_switchArgs + QStringList{name});
  }

private:
  QString m_program;
  QStringList m_switchArgs;
  std::function<QStringList()> m_list;
  QStringList m_names;
  bool m_listed = false;
};

std::unique_ptr<Framework> ibus(const QString &program) {
  return std::make_unique<CommandFramework>(
      program, QStringList{QStringLiteral("engine")},
      [program] { return parseIbusEngines(run(program, {QStringLiteral("list-engine")})); });
}

std::unique_ptr<Framework> fcitx5(const QString &remote) {
  return std::make_unique<CommandFramework>(remote, QStringList{QStringLiteral("-s")}, [] {
    QFile f(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/fcitx5/profile"));
    return f.open(QIODevice::ReadOnly) ? parseFcitx5Profile(QString::fromUtf8(f.readAll()))
                                       : QStringList();
  });
}

std::unique_ptr<Framework> detect() {
  const QString fcitx = QStandardPaths::findExecutable(QStringLiteral("fcitx5-remote"));
  const QString ibusProgram = QStandardPaths::findExecutable(QStringLiteral("ibus"));
  // The framework the session names comes first.
  const QString session =
      QString::fromLocal8Bit(qgetenv("QT_IM_MODULE") + ' ' + qgetenv("XMODIFIERS")).toLower();
  const bool preferIbus = session.contains(QStringLiteral("ibus"));
  if (!ibusProgram.isEmpty() && (preferIbus || fcitx.isEmpty()))
    return ibus(ibusProgram);
  if (!fcitx.isEmpty())
    return fcitx5(fcitx);
  return nullptr;
}

} // namespace

Framework *desktopFramework() {
  static const std::unique_ptr<Framework> framework = detect();
  return framework.get();
}

} // namespace ime
