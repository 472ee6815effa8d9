/*
 * Puts a line edit in password mode under a shared proxy style that answers one style hint itself
 * and passes the others on.
 */
#include "platform/widgets/passwordedit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>

namespace widgets {

namespace {

// The application's style with "*" as the password character.
class StarMaskStyle : public QProxyStyle {
public:
  // Built from the style's name, so the proxy owns an instance of its own and not the
  // application's style object.
  StarMaskStyle() : QProxyStyle(QApplication::style()->name()) {}
  int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                QStyleHintReturn *returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter)
      return '*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// QWidget::setStyle takes no ownership, so one style owned by qApp serves every edit; the QPointer
// turns null if it is destroyed, and the next call makes another.
QStyle *starMaskStyle() {
  static QPointer<QStyle> style;
  if (!style) {
    style = new StarMaskStyle;
    style->setParent(qApp);
  }
  return style;
}

} // namespace

void maskWithStars(QLineEdit *edit) {
  edit->setEchoMode(QLineEdit::Password);
  edit->setStyle(starMaskStyle());
}

} // namespace widgets
