#pragma once
// The close requests and activations a program posts to its windows, kept
// in order until the event loop dispatches them; a window closed meanwhile
// gets none. For the backends whose windows are plain objects.
#include <algorithm>
#include <deque>
#include <vector>

namespace platform::ui {

template <class W>
class PostedEvents {
 public:
  void close(W* w) { queue_.push_back({w, true, -1}); }
  void activate(W* w, int element) { queue_.push_back({w, false, element}); }
  // Dispatches the oldest event to its window if that is still among the
  // open ones; false when none was waiting.
  template <class Close, class Activate>
  bool dispatchOne(const std::vector<W*>& open, Close onClose, Activate onActivate) {
    if (queue_.empty()) return false;
    const Posted p = queue_.front();
    queue_.pop_front();
    if (std::find(open.begin(), open.end(), p.window) == open.end()) return true;
    if (p.close) onClose(*p.window);
    else onActivate(*p.window, p.element);
    return true;
  }

 private:
  struct Posted {
    W* window;
    bool close;
    int element;
  };
  std::deque<Posted> queue_;
};

}  // namespace platform::ui
