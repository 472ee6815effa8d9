#pragma once
// Password edits: the typed characters hidden, each shown as "*" (the mask
// operators know) instead of the style's own dot.
class QLineEdit;

namespace widgets {

void maskWithStars(QLineEdit *edit);

} // namespace widgets
