#pragma once
// Input methods: the list of those installed on the desktop and switching to
// one by name. An edit bound to a name switches to it whenever it receives
// the focus; an empty or unknown name leaves the input method alone.
#include <QString>
#include <QStringList>

class QWidget;

namespace ime {

class Framework {
public:
  virtual ~Framework() = default;
  virtual QStringList installed() = 0;
  // Switches to the named input method; unknown names are ignored.
  virtual void activate(const QString &name) = 0;
};

// The framework of this desktop (IBus or Fcitx 5 when present, otherwise one
// that lists nothing and switches nothing).
Framework &framework();
// Replaces it (tests); nullptr restores the desktop's own.
void install(Framework *f);

// Binds an edit to an input-method name: focusing the edit switches to it.
void bindEdit(QWidget *edit, const QString &name);
// The name bound to an edit, empty when none.
QString boundName(const QWidget *edit);

} // namespace ime
