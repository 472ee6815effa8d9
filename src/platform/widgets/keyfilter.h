#pragma once
// Key filters of the numeric edits: a filtered edit accepts only the typed
// characters of its family and discards every other one. Keys that type no
// character (Delete, arrows, Home, End) are unaffected. Only keystrokes are
// checked: text pasted through the context menu is not filtered.
#include <QChar>

class QLineEdit;

namespace widgets {

enum class KeyFamily {
  WholeNumber,   // "0"-"9", backspace
  DigitsOnly,    // "0"-"9"; backspace and every other control character swallowed
  SignedWhole,   // "0"-"9", "-", backspace
  Decimal,       // "0"-"9", ".", backspace
  SignedDecimal, // "0"-"9", ".", "-", backspace
};

// Does the family let this typed character through? '\b' is backspace.
bool keyPasses(KeyFamily family, QChar c);

// Installs the family's filter on the edit (one filter per edit; installing
// again replaces the family).
void installKeyFilter(QLineEdit *edit, KeyFamily family);

} // namespace widgets
