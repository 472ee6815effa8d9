#pragma once
// What the entry and query windows of a list table share: the fixed dialog
// with its caption and size from the declaration, the panel of labelled
// rows, the button row with "确定" (BitBtn1) and "取消" (BitBtn2), and the
// controls found by their names.
#include "browse/listtable.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace widgets {
class ComboBox;
class DateEdit;
} // namespace widgets

namespace browse {

class ListWindow : public QDialog {
  Q_OBJECT
public:
  ListTable &list() const { return m_list; }

  QWidget *control(const QString &name) const;
  QLineEdit *edit(const QString &name) const;
  widgets::ComboBox *combo(const QString &name) const;
  widgets::DateEdit *dateEdit(const QString &name) const;
  QCheckBox *check(const QString &name) const;

  // "确定" and "取消".
  virtual void BitBtn1Click() = 0;
  void BitBtn2Click() { close(); }

protected:
  ListWindow(ListTable &list, const QString &caption, QSize size, QWidget *parent);

  // A row item of the panel at (row, pair): the left part (a label or a
  // check box) and the control, spanning `span` pairs.
  void place(int row, int pair, int span, QWidget *left, QWidget *control);
  // One more button in the button row, its click guarded.
  QPushButton *addButton(const char *name, const QString &caption, std::function<void()> click);
  // Connects a control's signal to a handler, guarded.
  template <class Sender, class Signal>
  void handle(Sender *sender, Signal signal, std::function<void()> handler);
  // After the controls: Enter moves to the next field, buttons take no
  // default role.
  void finish();

  QWidget *Panel1 = nullptr;
  QGridLayout *m_grid = nullptr;
  QVBoxLayout *m_layout = nullptr;
  QPushButton *BitBtn1 = nullptr; // "确定"
  QPushButton *BitBtn2 = nullptr; // "取消"

private:
  QHBoxLayout *m_buttons = nullptr;
  QWidget *m_lastPlaced = nullptr;
  ListTable &m_list;
};

} // namespace browse

#include "app/guarded.h"

template <class Sender, class Signal>
void browse::ListWindow::handle(Sender *sender, Signal signal, std::function<void()> handler) {
  app::connectGuarded(sender, signal, this, std::move(handler));
}
