#pragma once
// A date edit that can be empty: it shows and accepts dates as "yyyy-mm-dd"
// and drops a calendar from its button, or from the keys that open a drop-down
// list (Alt+Down, F4). In the calendar the arrows move, Enter takes the date
// and Esc closes it with the edit as it was. An empty edit holds no date; text
// that is not a real date (a pasted "2026-02-30") is reported by hasValidDate().
#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

namespace widgets {

class DateEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit DateEdit(QWidget *parent = nullptr);

  static QString format() { return QStringLiteral("yyyy-MM-dd"); }

  // Blank (or only blanks).
  bool isEmpty() const { return text().trimmed().isEmpty(); }
  // The date shown; invalid when empty or not a date.
  QDate date() const;
  // Empty, or a real date.
  bool hasValidDate() const { return isEmpty() || date().isValid(); }
  // An invalid date empties the edit.
  void setDate(const QDate &d);

  // Opens the calendar below the edit (the button does the same).
  void dropDown();
  QCalendarWidget *calendar() const { return m_calendar; }

Q_SIGNALS:
  // The text changed (typed, picked, set or emptied).
  void dateChanged();

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  void pick(const QDate &d);
  QCalendarWidget *m_calendar = nullptr;
};

} // namespace widgets
