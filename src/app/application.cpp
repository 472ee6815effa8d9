#include "app/application.h"

#include "platform/db/error.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/enternext.h"
#include "platform/widgets/faces.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>
#include <QWidget>

namespace app {

namespace {

// Qt texts its Chinese translation leaves out (the file chooser's kinds of
// entry); asked after Qt's translation, which answers all the others.
class QtTextsLeftOut : public QTranslator {
public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char *context, const char *source, const char *, int) const override {
    static const struct {
      const char *context, *source;
      const char16_t *chinese;
    } texts[] = {
        {"QAbstractFileIconProvider", "Folder", u"文件夹"},
        {"QAbstractFileIconProvider", "File", u"文件"},
        {"QAbstractFileIconProvider", "Drive", u"驱动器"},
        {"QAbstractFileIconProvider", "Shortcut", u"快捷方式"},
        {"QAbstractFileIconProvider", "Alias", u"别名"},
    };
    for (const auto &t : texts)
      if (qstrcmp(context, t.context) == 0 && qstrcmp(source, t.source) == 0)
        return QString::fromUtf16(t.chinese);
    return {};
  }
};

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {
  // No display name: the window system would append it to every title, and
  // each window's caption is exactly its own (the main window's already names
  // the program). The error boxes carry the program's title themselves.
  setApplicationName(QStringLiteral("schoolms"));
  // The program speaks Chinese whatever the desktop's locale: the calendar's
  // month and day names, the file chooser's kinds and dates, and the numbers
  // Qt's widgets show follow the Chinese locale, and Qt's own dialogs (file,
  // print, page set-up) and the edit fields' context menu its translation.
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  QLocale::setDefault(chinese);
  installTranslator(new QtTextsLeftOut(this));
  auto *qtTexts = new QTranslator(this);
  if (qtTexts->load(chinese, QStringLiteral("qt"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    installTranslator(qtTexts);
  // The desktop finds the menu entry (and its icon) of the running program by
  // this name: schoolms.desktop.
  setDesktopFileName(QStringLiteral("schoolms"));
  setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // The Windows faces the windows and reports name are drawn in one set of
  // installed faces.
  widgets::substituteWindowsFaces(screenFace(), printFace());
  QFont f(screenFace());
  f.setPointSize(10);
  setFont(f);
  applySkin(*this);
  widgets::installButtonEnter(this);
}

namespace {

// The skin: a calm blue-grey palette over the Fusion style, and one style
// sheet for the details the palette cannot say. A widget whose property
// "unskinned" is true keeps the plain Fusion look.
const char *kSkinSheet = R"(
QToolBar { border: none; spacing: 2px; }
QToolButton { padding: 2px; }
QToolButton:focus { border: 1px solid palette(highlight); border-radius: 3px; padding: 1px; }
QGroupBox { font-weight: bold; margin-top: 1.2em; border: 1px solid palette(mid); border-radius: 3px; }
QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 8px; padding: 0 4px; }
QHeaderView::section { padding: 2px 4px; }
QStatusBar::item { border: 1px solid palette(mid); }
)";

} // namespace

void applySkin(QApplication &a) {
  QPalette p = a.style()->standardPalette();
  p.setColor(QPalette::Window, QColor(0xe9, 0xef, 0xf5));
  p.setColor(QPalette::Button, QColor(0xdd, 0xe6, 0xef));
  p.setColor(QPalette::Highlight, QColor(0x2f, 0x6f, 0xb0));
  p.setColor(QPalette::AlternateBase, QColor(0xf3, 0xf7, 0xfb));
  p.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
  p.setColor(QPalette::ToolTipText, Qt::black);
  a.setPalette(p);
  a.setStyleSheet(QString::fromLatin1(kSkinSheet));
}

void leaveUnskinned(QWidget *w) {
  w->setProperty("unskinned", true);
  w->setPalette(w->style()->standardPalette());
  w->setAttribute(Qt::WA_StyleSheet, false);
  w->setStyleSheet(QStringLiteral("*{}"));
}

void Application::showError(const QString &text) {
  dialogs::message(activeWindow(), db::operatorText(text), applicationTitle(),
                   dialogs::Icon::Error);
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
