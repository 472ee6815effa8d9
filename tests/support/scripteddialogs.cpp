/*
 * Stands in for the program's dialogs and answers them from callbacks and queues that the test
 * fills beforehand. Messages, modal windows and file dialogs are recorded before they are
 * answered, so a test can check afterwards what was asked. Each queued entry serves one dialog,
 * and an empty queue falls back to a fixed answer instead of waiting.
 */
#include "support/scripteddialogs.h"

namespace testsupport {

ScriptedDialogs::ScriptedDialogs() { dialogs::install(this); }
// This leaves no provider installed; one that was there before is not brought back.
ScriptedDialogs::~ScriptedDialogs() { dialogs::install(nullptr); }

QStringList ScriptedDialogs::texts() const {
  QStringList out;
  for (const auto &m : messages)
    out << m.text;
  return out;
}

dialogs::Answer ScriptedDialogs::message(QWidget *, const QString &text, const QString &title,
                                         dialogs::Icon icon, dialogs::Buttons buttons,
                                         dialogs::Answer defaultAnswer) {
  messages.push_back({text, title, icon, buttons, defaultAnswer});
  // The callback runs before the queue is looked at, so it can still queue the answer to this very
  // message.
  if (onMessage)
    onMessage(messages.last());
  if (!answers.isEmpty())
    return answers.dequeue();
  return (buttons == dialogs::Buttons::YesNo || buttons == dialogs::Buttons::YesNoCancel)
             ? dialogs::Answer::Yes
             : dialogs::Answer::Ok;
}

int ScriptedDialogs::showModal(QDialog *window) {
  // The list keeps bare pointers and does not own the windows.
  shown.push_back(window);
  if (onModal)
    return onModal(window);
  return QDialog::Rejected;
}

QString ScriptedDialogs::openFile(QWidget *, const QString &caption, const QString &folder,
                                  const QString &filters) {
  lastFileDialog = {caption, folder, filters};
  // Open and save dialogs draw on the same queue, so their paths must be queued in the order the
  // dialogs come up.
  return files.isEmpty() ? QString() : files.dequeue();
}

QString ScriptedDialogs::saveFile(QWidget *, const QString &caption, const QString &path,
                                  const QString &filters) {
  lastFileDialog = {caption, path, filters};
  return files.isEmpty() ? QString() : files.dequeue();
}

QString ScriptedDialogs::chooseFolder(QWidget *, const QString &, const QString &) {
  return folders.isEmpty() ? QString() : folders.dequeue();
}

bool ScriptedDialogs::printerSetup(QWidget *, QPrinter *printer, int pageCount) {
  printerPages = pageCount;
  // While the callback is set, printerAnswers is left untouched.
  if (onPrinterSetup)
    return onPrinterSetup(printer);
  return printerAnswers.isEmpty() ? false : printerAnswers.dequeue();
}

} // namespace testsupport
