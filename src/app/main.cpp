// The program: builds the context beside the executable, runs start-up and
// the message loop.
#include "app/application.h"
#include "app/context.h"
#include "app/startup.h"

#include <QFileInfo>

int main(int argc, char **argv) {
  app::Application application(argc, argv);
  const QFileInfo exe(QCoreApplication::applicationFilePath());
  app::Context context(exe.absolutePath(), exe.completeBaseName());
  if (!app::startup(context))
    return 1;
  return application.exec();
}
