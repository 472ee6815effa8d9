#include "platform/widgets/keyfilter.h"

#include "platform/text/width.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace widgets {

namespace {

class KeyFilter : public QObject {
public:
  KeyFilter(QLineEdit *edit, KeyFamily f) : QObject(edit), family(f) { setObjectName(name()); }
  static QString name() { return QStringLiteral("keyFilter"); }
  KeyFamily family;

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::InputMethod)
      return committed(static_cast<QLineEdit *>(watched), static_cast<QInputMethodEvent *>(event));
    if (event->type() != QEvent::KeyPress)
      return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Tab and Enter move between fields and Esc closes the window, as in any
    // other field; none of them is typed into the edit.
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      return false;
    default:
      break;
    }
    // Backspace is a character of its own (it types '\b').
    if (key->key() == Qt::Key_Backspace)
      return !keyPasses(family, QChar(u'\b'));
    // Keys that type no character (Delete, arrows, Home, End) edit as usual;
    // the platform gives Delete the text "\x7f", which is no typed character.
    if (key->key() == Qt::Key_Delete)
      return false;
    const QString text = key->text();
    if (text.isEmpty())
      return false;
    for (QChar c : text)
      if (!keyPasses(family, c))
        return true;
    // A full-width key goes in as its ordinary character.
    const QString folded = text::foldNumber(text);
    if (folded == text)
      return false;
    static_cast<QLineEdit *>(watched)->insert(folded);
    return true;
  }

  // An input method's commit: its characters of the family, folded, take the
  // place of what it would have put in; the rest is dropped.
  bool committed(QLineEdit *edit, QInputMethodEvent *im) const {
    const QString commit = im->commitString();
    if (commit.isEmpty() || !im->preeditString().isEmpty() || im->replacementLength() != 0)
      return false;
    QString kept;
    for (QChar c : text::foldNumber(commit))
      if (c != u'\b' && keyPasses(family, c))
        kept += c;
    if (kept == commit)
      return false;
    if (!kept.isEmpty())
      edit->insert(kept);
    return true;
  }
};

} // namespace

bool keyPasses(KeyFamily family, QChar c) {
  c = text::foldNumber(QString(c)).front();
  if (c >= u'0' && c <= u'9')
    return true;
  switch (family) {
  case KeyFamily::WholeNumber:
    return c == u'\b';
  case KeyFamily::DigitsOnly:
    return false;
  case KeyFamily::SignedWhole:
    return c == u'\b' || c == u'-';
  case KeyFamily::Decimal:
    return c == u'\b' || c == u'.';
  case KeyFamily::SignedDecimal:
    return c == u'\b' || c == u'.' || c == u'-';
  }
  return false;
}

void installKeyFilter(QLineEdit *edit, KeyFamily family) {
  if (auto *existing = edit->findChild<QObject *>(KeyFilter::name(), Qt::FindDirectChildrenOnly)) {
    static_cast<KeyFilter *>(existing)->family = family;
    return;
  }
  edit->installEventFilter(new KeyFilter(edit, family));
}

} // namespace widgets
