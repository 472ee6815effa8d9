/*
 * Types text into a grid cell by sending one synthetic key press to its line editor, so the
 * editor's own key handling does the replacing. If no editor appears, it returns without an error.
 */
#include "support/gridinput.h"

#include "platform/widgets/datagrid.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace testsupport {

void typeIntoCell(widgets::DataGrid *grid, const QString &text) {
  // The open editor; one just closed may linger until it is deleted.
  auto openEditor = [grid]() -> QLineEdit * {
    for (QLineEdit *e : grid->viewport()->findChildren<QLineEdit *>())
      if (!e->isHidden())
        return e;
    return nullptr;
  };
  QLineEdit *editor = openEditor();
  if (!editor) {
    grid->edit(grid->currentIndex());
    editor = openEditor();
  }
  if (!editor)
    return;
  // Select everything first: the key that follows replaces the selection, whereas otherwise it
  // would insert into the old text or delete one character.
  editor->selectAll();
  if (text.isEmpty()) {
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &del);
  } else {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor, &key);
  }
}

} // namespace testsupport
