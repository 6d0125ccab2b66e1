#pragma once
// One running copy per user and program folder. The first copy listens on
// a local socket named after both; a later copy that reaches it asks it to
// come to the front and ends, having read and written no file. (A search
// for the window's title would not work on desktops that hide other
// programs' windows.)
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace almanor::ui {

class SingleInstance {
 public:
  explicit SingleInstance(const std::filesystem::path& programFolder);
  ~SingleInstance();

  // The socket's path.
  const std::string& Name() const { return name_; }

  // True when a copy runs already; it has been asked to come to the front.
  bool AskRunningCopy();

  // Listens for later copies; raise is called when one asks. A socket left
  // behind by a copy that crashed is replaced. False when listening is not
  // possible (the program then runs without the guard).
  bool Listen(std::function<void()> raise);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string name_;
};

// Turns SIGTERM and SIGINT into a call of onSignal from the event loop, so
// that the program ends as if its close button were pressed.
void OnTerminateSignals(std::function<void()> onSignal);

}  // namespace almanor::ui
