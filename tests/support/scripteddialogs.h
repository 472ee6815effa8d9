#pragma once
// The scripted stand-in for the dialog seam: records every message and every
// modal showing, answers messages from a queue (OK by default) and lets a test
// act on a window while it is "modal". Installed for its lifetime.
#include "platform/dialogs/dialogs.h"

#include <QDialog>
#include <QList>
#include <QQueue>
#include <QString>
#include <functional>

namespace testsupport {

struct RecordedMessage {
  QString text;
  QString title;
  dialogs::Icon icon;
  dialogs::Buttons buttons;
  dialogs::Answer defaultAnswer = dialogs::Answer::Ok; // the button Enter presses
};

class ScriptedDialogs : public dialogs::Provider {
public:
  ScriptedDialogs();
  ~ScriptedDialogs() override;

  // Answers for the next messages, in order; when empty, messages are
  // answered OK (Yes for yes/no questions).
  QQueue<dialogs::Answer> answers;
  // Results for the next file, folder and printer dialogs; empty means cancel.
  QQueue<QString> files;
  QQueue<QString> folders;
  QQueue<bool> printerAnswers;
  // Called with each window shown modally; its return value is the window's
  // result. Without it the window is recorded and QDialog::Rejected returned.
  std::function<int(QDialog *)> onModal;
  // Called with the printer of each printer and page dialog, to change its
  // settings as the operator would; its return value is the dialog's answer.
  // Without it the answer comes from printerAnswers.
  std::function<bool(QPrinter *)> onPrinterSetup;
  // What the last file dialog was opened with: its caption, the folder or
  // proposed path, and the filters.
  struct FileDialog {
    QString caption, where, filters;
  } lastFileDialog;
  // The last page the last printer and page dialog offered.
  int printerPages = 0;

  // Called with each message as it is shown (before it is answered).
  std::function<void(const RecordedMessage &)> onMessage;

  QList<RecordedMessage> messages;
  QList<QDialog *> shown;

  // The texts of the recorded messages.
  QStringList texts() const;
  QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
  void clear() {
    messages.clear();
    shown.clear();
  }

  dialogs::Answer message(QWidget *parent, const QString &text, const QString &title,
                          dialogs::Icon icon, dialogs::Buttons buttons,
                          dialogs::Answer defaultAnswer) override;
  int showModal(QDialog *window) override;
  QString openFile(QWidget *, const QString &, const QString &, const QString &) override;
  QString saveFile(QWidget *, const QString &, const QString &, const QString &) override;
  QString chooseFolder(QWidget *, const QString &, const QString &) override;
  bool printerSetup(QWidget *, QPrinter *printer, int pageCount) override;
};

} // namespace testsupport
