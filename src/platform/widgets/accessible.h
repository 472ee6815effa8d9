#pragma once
// Names for screen readers. A button, edit, combo box or check box is read out
// by its accessible name: its own text, or the text of the label it is the
// buddy of. Controls that have neither (a picture button, a value field beside
// its criterion's check box) get a name a person would say: their tool tip,
// else the caption of the label or check box in front of them in their row.
// One call per window, after its controls exist.
#include <QString>

class QWidget;

namespace widgets {

void nameControls(QWidget *window);

// The name a screen reader reads for the widget (empty when it has none).
QString accessibleName(QWidget *w);

} // namespace widgets
