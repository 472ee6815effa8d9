#pragma once
// While a WatchProgress lives, every progress dialog shows at once and the
// observer hears each stage and advance of the step (and may slow it or press
// 取消); when it goes, also when a check failed half-way, the dialogs wait
// their usual moment again and nobody listens.
#include "platform/dialogs/progress.h"

#include <functional>

namespace testsupport {

class WatchProgress {
public:
  explicit WatchProgress(std::function<void(dialogs::Progress &)> observer) {
    dialogs::Progress::setDelay(0);
    dialogs::Progress::setObserver(std::move(observer));
  }
  ~WatchProgress() {
    dialogs::Progress::setObserver({});
    dialogs::Progress::setDelay(500);
  }
  WatchProgress(const WatchProgress &) = delete;
  WatchProgress &operator=(const WatchProgress &) = delete;
};

} // namespace testsupport
