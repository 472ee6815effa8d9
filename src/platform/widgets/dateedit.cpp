#include "platform/widgets/dateedit.h"

#include "platform/text/width.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QStyle>

namespace widgets {

namespace {

// The drop-down arrow of the program's style, made once: the style builds a
// new icon from its image files on every call, and the windows hold dozens
// of date edits that are all made at start-up.
QIcon dropDownIcon(const QWidget *edit) {
  static QPointer<QStyle> madeFor;
  static QString sheet;
  static QIcon icon;
  if (madeFor != QApplication::style() || sheet != qApp->styleSheet() || icon.isNull()) {
    icon = edit->style()->standardIcon(QStyle::SP_ArrowDown);
    madeFor = QApplication::style();
    sheet = qApp->styleSheet();
  }
  return icon;
}

// Full-width digits and dashes (an input method's full-width mode) go in as
// the ordinary ones.
class DateValidator : public QRegularExpressionValidator {
public:
  using QRegularExpressionValidator::QRegularExpressionValidator;
  State validate(QString &input, int &pos) const override {
    input = text::foldWidth(input);
    return QRegularExpressionValidator::validate(input, pos);
  }
};

} // namespace

DateEdit::DateEdit(QWidget *parent) : QLineEdit(parent) {
  // Digits and dashes in the yyyy-mm-dd shape, every part optional while typing.
  setValidator(new DateValidator(
      QRegularExpression(QStringLiteral(R"(\s*[0-9]{0,4}(-[0-9]{0,2}(-[0-9]{0,2})?)?\s*)")), this));
  setPlaceholderText(QString());
  QAction *drop = addAction(dropDownIcon(this), TrailingPosition);
  drop->setObjectName(QStringLiteral("dropDown"));
  drop->setText(QStringLiteral(u"选择日期")); // what a screen reader says for the button
  connect(drop, &QAction::triggered, this, &DateEdit::dropDown);
  connect(this, &QLineEdit::textChanged, this, &DateEdit::dateChanged);
}

QDate DateEdit::date() const {
  const QString t = text::foldWidth(text()).trimmed();
  if (t.isEmpty())
    return {};
  return QDate::fromString(t, format());
}

void DateEdit::setDate(const QDate &d) { setText(d.isValid() ? d.toString(format()) : QString()); }

void DateEdit::dropDown() {
  if (!m_calendar) {
    m_calendar = new QCalendarWidget(this);
    m_calendar->setWindowFlags(Qt::Popup);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    // A click on a day, or Enter (or a double click) on the selected one.
    connect(m_calendar, &QCalendarWidget::clicked, this, &DateEdit::pick);
    connect(m_calendar, &QCalendarWidget::activated, this, &DateEdit::pick);
  }
  m_calendar->setSelectedDate(date().isValid() ? date() : QDate::currentDate());
  m_calendar->move(mapToGlobal(QPoint(0, height())));
  m_calendar->show();
  // The keys go to the days, not to the edit under the calendar.
  m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateEdit::pick(const QDate &d) {
  setDate(d);
  m_calendar->hide();
  setFocus(Qt::PopupFocusReason);
}

void DateEdit::keyPressEvent(QKeyEvent *event) {
  const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
  if (altDown || (event->key() == Qt::Key_F4 && !(event->modifiers() & ~Qt::KeypadModifier))) {
    dropDown();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

} // namespace widgets
