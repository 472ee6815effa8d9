// shots <folder> [--students N]: writes a demo database into a temporary
// folder, starts the program on it through the normal start-up path, then runs
// every registered shot in order.
#include "shots.h"

#include "app/application.h"
#include "app/context.h"
#include "root/startup.h"
#include "mkdb/database.h"
#include "mkdb/demo.h"
#include "platform/db/connection.h"

#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace shots {

namespace {
struct Entry {
  const char *name;
  int order;
  ShotFn fn;
};
// Registrations run while static objects of other source files are being constructed. A static
// inside a function is created on first use, so the list exists whichever of them comes first.
std::vector<Entry> &entries() {
  static std::vector<Entry> e;
  return e;
}
} // namespace

Registration::Registration(const char *name, int order, ShotFn fn) {
  entries().push_back({name, order, std::move(fn)});
}

void grab(Session &s, QWidget *w, const QString &name) {
  w->ensurePolished();
  // A window nobody has resized takes its preferred size, while an explicit resize() by the shot
  // is kept, such as 760 by 640 for the grade entry.
  if (w->isWindow() && !w->testAttribute(Qt::WA_Resized))
    w->adjustSize();
  // Lets show() trigger layout and show events without a window appearing on the screen.
  w->setAttribute(Qt::WA_DontShowOnScreen, true);
  w->show();
  // Delivers pending layout and paint events, so the picture has the final arrangement.
  QCoreApplication::processEvents();
  const QPixmap pm = w->grab();
  pm.save(s.outFolder + name + QStringLiteral(".png"));
  w->hide();
  std::printf("%s\n", qPrintable(name + QStringLiteral(".png")));
}

} // namespace shots

int main(int argc, char **argv) {
  // Must be set before the application object exists, because Qt picks its platform plugin there.
  // A value already in the environment wins.
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  app::Application application(argc, argv);
  QStringList args = application.arguments().mid(1);
  int students = 500;
  const int si = int(args.indexOf(QStringLiteral("--students")));
  // Option and value are both removed, leaving just the folder. A trailing --students without a
  // value stays in the list and leads to the usage message.
  if (si >= 0 && si + 1 < args.size()) {
    students = args[si + 1].toInt();
    args.remove(si, 2);
  }
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: shots <folder> [--students N]\n");
    return 2;
  }
  QDir().mkpath(args[0]);
  shots::Session session{QDir(args[0]).absolutePath() + u'/'};

  QTemporaryDir dir;
  const QString dbPath = dir.path() + QStringLiteral("/data/school.vqd");
  mkdb::createDatabase(dbPath, mkdb::defaultDatabasePassword());
  {
    // The block destroys this connection before start-up opens the database.
    db::Connection c;
    c.setConnectionString(
        app::BuildConnectionString(dir.path() + u'/', mkdb::defaultDatabasePassword()));
    c.open();
    mkdb::DemoOptions o;
    o.students = students;
    mkdb::writeDemo(c, o);
  }
  app::Context context(dir.path());
  if (!app::startup(context))
    return 1;

  auto &e = shots::entries();
  // Shots with equal order, such as the two numbered 80, keep the sequence in which they
  // registered.
  std::stable_sort(e.begin(), e.end(), [](auto &a, auto &b) { return a.order < b.order; });
  for (auto &entry : e)
    entry.fn(session);
  return 0;
}
