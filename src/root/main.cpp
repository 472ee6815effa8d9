// The program: builds the context beside the executable, runs start-up and
// the message loop, which shows the first window created (the login window).
#include "app/application.h"
#include "app/context.h"
#include "app/firstpaint.h"
#include "app/shippeddb.h"
#include "root/startup.h"

#include <QFileInfo>
#include <QWidget>

int main(int argc, char **argv) {
  app::Application application(argc, argv);
  const QFileInfo exe(QCoreApplication::applicationFilePath());
  app::Context context(exe.absolutePath(), exe.completeBaseName());
  context.setShippedDatabaseWriter(&app::writeShippedDatabase);
  if (!app::startup(context))
    return 1;
  QWidget *first = context.windows().first();
  if (!first)
    return 1;
  // The other windows are made once the login window is on screen, while
  // the operator types (a window reached before is made at that moment).
  // With SCHOOLMS_EXIT_WHEN_SHOWN set the program ends once the login window
  // is on screen (the start-up benchmark), or with the value "all" once every
  // window has been made.
  const QByteArray exitWhen = qgetenv("SCHOOLMS_EXIT_WHEN_SHOWN");
  std::function<void()> whenAllMade;
  if (exitWhen == "all")
    whenAllMade = [] { app::exitNow(); };
  app::afterFirstPaint(
      first, [&context, whenAllMade] { context.windows().makeRestWhenIdle(whenAllMade); });
  if (!exitWhen.isEmpty() && exitWhen != "all")
    app::exitAfterFirstPaint(first);
  first->show();
  return application.exec();
}
