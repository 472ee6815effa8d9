#pragma once
// The screenshot tool: every window of the program rendered to PNG (and every
// report to PDF and PNG pages) on a demo database, headless. Each subsystem
// adds a file here that registers its shots with SCHOOLMS_SHOT.
#include <QString>
#include <functional>

class QWidget;

namespace shots {

struct Session {
  QString outFolder; // with a trailing separator
};

using ShotFn = std::function<void(Session &)>;
struct Registration {
  Registration(const char *name, int order, ShotFn fn);
};

// Lays out, paints and writes the widget to outFolder/<name>.png.
void grab(Session &s, QWidget *w, const QString &name);

} // namespace shots

#define SCHOOLMS_SHOT(id, order)                                                                   \
  static void shot_##id(shots::Session &);                                                         \
  static const shots::Registration shotRegistration_##id(#id, order, shot_##id);                   \
  static void shot_##id(shots::Session &session)
