#pragma once
// The one seam through which windows are shown modally and through which
// every message box, file, picture and folder chooser and the printer dialog
// pass. Production installs nothing and gets the real Qt dialogs; tests
// install a scripted stand-in that records what was shown and answers.
#include <QString>

class QDialog;
class QPrinter;
class QWidget;

namespace dialogs {

enum class Icon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

class Provider {
public:
  virtual ~Provider() = default;
  // defaultAnswer: the button that Enter presses (its answer); Ok for the
  // first button.
  virtual Answer message(QWidget *parent, const QString &text, const QString &title, Icon icon,
                         Buttons buttons, Answer defaultAnswer) = 0;
  // Shows the window modally and returns its result code.
  virtual int showModal(QDialog *window) = 0;
  // Empty text when the user cancels.
  virtual QString openFile(QWidget *parent, const QString &caption, const QString &folder,
                           const QString &filters) = 0;
  virtual QString saveFile(QWidget *parent, const QString &caption, const QString &path,
                           const QString &filters) = 0;
  virtual QString chooseFolder(QWidget *parent, const QString &caption, const QString &folder) = 0;
  // The printer and page dialog, offering pages 1 to pageCount (0: no
  // limit); false when cancelled.
  virtual bool printerSetup(QWidget *parent, QPrinter *printer, int pageCount) = 0;
};

// The real dialogs.
class QtProvider : public Provider {
public:
  Answer message(QWidget *parent, const QString &text, const QString &title, Icon icon,
                 Buttons buttons, Answer defaultAnswer) override;
  int showModal(QDialog *window) override;
  QString openFile(QWidget *parent, const QString &caption, const QString &folder,
                   const QString &filters) override;
  QString saveFile(QWidget *parent, const QString &caption, const QString &path,
                   const QString &filters) override;
  QString chooseFolder(QWidget *parent, const QString &caption, const QString &folder) override;
  bool printerSetup(QWidget *parent, QPrinter *printer, int pageCount) override;
};

// Replaces the provider (nullptr restores the real dialogs). The caller keeps
// ownership.
void install(Provider *provider);
Provider &provider();

// Shorthands for the common cases.
Answer message(QWidget *parent, const QString &text, const QString &title, Icon icon,
               Buttons buttons = Buttons::Ok, Answer defaultAnswer = Answer::Ok);
// The usual refusal: title "提示信息", error icon, OK.
void error(QWidget *parent, const QString &text);
// A confirmation of success: title "提示信息", warning icon, OK.
void notice(QWidget *parent, const QString &text);
int showModal(QDialog *window);

} // namespace dialogs
