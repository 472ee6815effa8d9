#pragma once
// The application object. An error that no handler catches (an engine error,
// a failed conversion) ends the operation in progress and is shown in an
// error box with its own text, titled with the application title.
#include <QApplication>
#include <functional>

namespace app {

inline QString applicationTitle() { return QStringLiteral("禾鸣学校管理系统"); }
// The installed faces that stand in for the Windows faces: on screen and in
// printed reports.
inline QString screenFace() { return QStringLiteral("Noto Sans CJK SC"); }
inline QString printFace() { return QStringLiteral("Noto Serif CJK SC"); }

class Application : public QApplication {
  Q_OBJECT
public:
  Application(int &argc, char **argv);
  bool notify(QObject *receiver, QEvent *event) override;

  // Shows an error the way uncaught errors are shown.
  static void showError(const QString &text);
};

// The program-wide skin (palette and style sheet over the Fusion style).
void applySkin(QApplication &a);
// Marks a widget as left out of the skin (property "unskinned" = true) and
// gives it the plain Fusion palette.
void leaveUnskinned(QWidget *w);

// Runs f; an error it throws is shown as above and false is returned.
bool guarded(const std::function<void()> &f);

} // namespace app
