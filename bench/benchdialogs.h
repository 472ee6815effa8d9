#pragma once
// The message boxes of a benchmark that drives the program's windows: every
// message is answered at once and modal windows are not shown.
#include "platform/dialogs/dialogs.h"

namespace benchsupport {

class SilentDialogs : public dialogs::QtProvider {
public:
  dialogs::Answer message(QWidget *, const QString &, const QString &, dialogs::Icon,
                          dialogs::Buttons, dialogs::Answer) override {
    return dialogs::Answer::Ok;
  }
  int showModal(QDialog *) override { return 0; }
};

} // namespace benchsupport
