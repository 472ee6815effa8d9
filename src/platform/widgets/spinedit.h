#pragma once
// The spin edit of whole numbers: a QSpinBox that takes full-width digits
// (what an input method types in its full-width mode) as the ordinary ones.
#include <QSpinBox>

namespace widgets {

class SpinEdit : public QSpinBox {
public:
  using QSpinBox::QSpinBox;

protected:
  QValidator::State validate(QString &input, int &pos) const override;
  int valueFromText(const QString &text) const override;
  void fixup(QString &input) const override;
};

} // namespace widgets
