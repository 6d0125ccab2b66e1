#pragma once
// The part of a drawing surface every backend shares: the current font and
// colour, text extents through the backend's measure, and the retained
// segments that a paint replays. A backend only puts one text on its
// device.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/windows.h"

namespace platform::ui {

struct DrawnText {
  Point at;
  std::string text;
  std::string font;
  int color = -1;
};

class RetainedSurface : public Surface {
 public:
  using Measure = std::function<Size(const std::string& font, const std::string& text)>;
  explicit RetainedSurface(Measure measure) : measure_(std::move(measure)) {}

  void setFont(const std::string& preset) override { font_ = preset; }
  void setColor(int paletteIndex) override { color_ = paletteIndex; }
  Size textExtent(const std::string& text) override { return measure_(font_, text); }
  int openSegment() override;
  // Inside a segment the text is kept for the segment; outside it goes to
  // the device at once.
  void drawText(Point at, const std::string& text) override;
  void closeSegment() override { open_ = 0; }
  void drawSegment(int id) override;
  void destroySegment(int id) override { segments_.erase(id); }

  std::size_t segmentCount() const { return segments_.size(); }

 protected:
  virtual void paint(const DrawnText& item) = 0;

 private:
  Measure measure_;
  std::string font_;
  int color_ = -1;
  int next_ = 1;
  int open_ = 0;
  std::map<int, std::vector<DrawnText>> segments_;
};

}  // namespace platform::ui
