#pragma once
// Event sounds through libcanberra, which plays asynchronously on its own
// threads and follows the desktop's sound theme. Without a sound server or
// device every call returns at once and nothing is heard.
#include <string>

namespace almanor::ui {

// Starts playing a sound file (a host path); when it cannot be played, the
// theme's default event sound instead. Returns at once.
void PlayFileOrDefault(const std::string& file);

// The theme's default event sound ("bell"), without waiting.
void PlayDefaultSound();

}  // namespace almanor::ui
