#pragma once
// Key filters of the numeric edits: a filtered edit accepts only the typed
// characters of its family and discards every other one. Keys that type no
// character (Delete, arrows, Home, End) are unaffected. What an input method
// types in full width (１２．５, by key or by its commit) goes in as the
// ordinary characters when they pass. Only typing is checked: text pasted
// through the context menu is not filtered (the reading of the value folds
// and checks it).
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

// Does the family let this typed character through? '\b' is backspace; a
// full-width form counts as its ordinary character.
bool keyPasses(KeyFamily family, QChar c);

// Installs the family's filter on the edit (one filter per edit; installing
// again replaces the family).
void installKeyFilter(QLineEdit *edit, KeyFamily family);

} // namespace widgets
