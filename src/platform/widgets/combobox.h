#pragma once
// A combo box that can refill its list each time it is dropped down.
#include <QComboBox>
#include <functional>

namespace widgets {

class ComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit ComboBox(QWidget *parent = nullptr) : QComboBox(parent) {}

  // Runs before the list drops down (what was typed stays in the box).
  std::function<void()> onDropDown;

  void showPopup() override;
};

} // namespace widgets
