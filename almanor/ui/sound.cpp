#include "almanor/ui/sound.h"

#include <canberra.h>

#include <mutex>

namespace almanor::ui {
namespace {

// One context for the process, made on first use; null when the library
// cannot make one.
ca_context* Context() {
  static ca_context* context = [] {
    ca_context* c = nullptr;
    if (ca_context_create(&c) != CA_SUCCESS) return static_cast<ca_context*>(nullptr);
    ca_context_change_props(c, CA_PROP_APPLICATION_NAME, "Almanor", CA_PROP_APPLICATION_ID,
                            "almanor", nullptr);
    return c;
  }();
  return context;
}

std::mutex gate;

}  // namespace

void PlayDefaultSound() {
  std::lock_guard lock(gate);
  if (ca_context* c = Context())
    ca_context_play(c, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "Almanor alert",
                    nullptr);
}

void PlayFileOrDefault(const std::string& file) {
  int result = CA_ERROR_NOTAVAILABLE;
  {
    std::lock_guard lock(gate);
    if (ca_context* c = Context())
      result = ca_context_play(c, 1, CA_PROP_MEDIA_FILENAME, file.c_str(),
                               CA_PROP_EVENT_DESCRIPTION, "Almanor alert", nullptr);
  }
  // The file is opened before the call returns, so a missing or unreadable
  // file is known here; a missing sound device gives the same error for
  // both and costs nothing more.
  if (result != CA_SUCCESS) PlayDefaultSound();
}

}  // namespace almanor::ui
