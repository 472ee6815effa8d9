/*
 * Text goes through foldWidth before QSpinBox validates, converts or repairs it; validate and
 * fixup also write the folded text back to the caller.
 */
#include "platform/widgets/spinedit.h"

#include "platform/text/width.h"

namespace widgets {

QValidator::State SpinEdit::validate(QString &input, int &pos) const {
  input = text::foldWidth(input);
  return QSpinBox::validate(input, pos);
}

int SpinEdit::valueFromText(const QString &text) const {
  return QSpinBox::valueFromText(text::foldWidth(text));
}

void SpinEdit::fixup(QString &input) const {
  input = text::foldWidth(input);
  QSpinBox::fixup(input);
}

} // namespace widgets
