// The program: builds the context beside the executable, runs start-up and
// the message loop, which shows the first window created (the login window).
#include "app/application.h"
#include "app/context.h"
#include "app/startup.h"

#include <QEvent>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

namespace {

// With SCHOOLMS_EXIT_WHEN_SHOWN set, the program ends as soon as the first
// window has been painted: the start-up benchmark measures that moment.
class ExitWhenPainted : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint && !m_done) {
      m_done = true;
      QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }
    return false;
  }

private:
  bool m_done = false;
};

} // namespace

int main(int argc, char **argv) {
  app::Application application(argc, argv);
  const QFileInfo exe(QCoreApplication::applicationFilePath());
  app::Context context(exe.absolutePath(), exe.completeBaseName());
  if (!app::startup(context))
    return 1;
  const auto &windows = context.windows().all();
  if (windows.empty())
    return 1;
  QWidget *first = windows.front();
  if (qEnvironmentVariableIsSet("SCHOOLMS_EXIT_WHEN_SHOWN"))
    first->installEventFilter(new ExitWhenPainted(first));
  first->show();
  return application.exec();
}
