#include "app/application.h"

#include "platform/db/error.h"
#include "platform/dialogs/dialogs.h"

#include <QFont>
#include <QStyleFactory>

namespace app {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("schoolms"));
  setApplicationDisplayName(applicationTitle());
  setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QFont f(QStringLiteral("Noto Sans CJK SC"));
  f.setPointSize(10);
  setFont(f);
}

void Application::showError(const QString &text) {
  dialogs::message(activeWindow(), text, applicationTitle(), dialogs::Icon::Error);
}

bool guarded(const std::function<void()> &f) {
  try {
    f();
    return true;
  } catch (const db::Error &e) {
    Application::showError(e.message());
  } catch (const std::exception &e) {
    Application::showError(QString::fromLocal8Bit(e.what()));
  }
  return false;
}

bool Application::notify(QObject *receiver, QEvent *event) {
  bool result = false;
  guarded([&] { result = QApplication::notify(receiver, event); });
  return result;
}

} // namespace app
