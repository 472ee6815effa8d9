/*
 * Lets a handler refill the list before it opens, keeping the typed text.
 */
#include "platform/widgets/combobox.h"

#include <QLineEdit>

namespace widgets {

void ComboBox::showPopup() {
  if (onDropDown) {
    const QString typed = currentText();
    onDropDown();
    if (isEditable())
      setEditText(typed);
  }
  QComboBox::showPopup();
}

} // namespace widgets
