/*
 * Keeps text drawn inside an open segment for later replay; text drawn outside any segment is
 * painted at once.
 */
#include "platform/ui/retained_surface.h"

namespace platform::ui {

int RetainedSurface::openSegment() {
  // Ids start at 1, so 0 means none is open; indexing creates the entry even if nothing is drawn
  // into it.
  open_ = next_++;
  segments_[open_];
  return open_;
}

void RetainedSurface::drawText(Point at, const std::string& text) {
  DrawnText item{at, text, font_, color_};
  if (open_) segments_[open_].push_back(std::move(item));
  else paint(item);
}

void RetainedSurface::drawSegment(int id) {
  auto it = segments_.find(id);
  if (it == segments_.end()) return;
  for (const auto& item : it->second) paint(item);
}

}  // namespace platform::ui
