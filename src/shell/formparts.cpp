/*
 * Puts a small window's two layouts into one column.
 */
#include "shell/formparts.h"

#include <QDialog>
#include <QVBoxLayout>

namespace shell {

void frameSmallDialog(QDialog *dialog, QLayout *fields, QLayout *buttons) {
  auto *top = new QVBoxLayout(dialog);
  top->setContentsMargins(24, 20, 24, 16);
  top->setSpacing(16);
  top->addLayout(fields);
  top->addLayout(buttons);
  // Measured last: controls added to the layouts afterwards get no extra room.
  dialog->setFixedSize(dialog->sizeHint());
}

} // namespace shell
