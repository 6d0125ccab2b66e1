#pragma once
// Almanor's main window and the process around it: the start-up sequence,
// the rebuild cycle (build, fill, wait), the dispatch of the window
// layer's events, the actions of the buttons and menus, and the exit.
// The entry editor's actions live in almanor/editor and act on the same
// Program.
#include <filesystem>
#include <string>

#include "almanor/core/dates.h"
#include "almanor/core/entries.h"
#include "almanor/core/occurrences.h"
#include "almanor/core/run_state.h"
#include "almanor/core/settings.h"
#include "almanor/mainwindow/controls.h"
#include "almanor/mainwindow/host.h"
#include "almanor/ui/layer.h"
#include "platform/clock/local_clock.h"
#include "platform/locale/locale_data.h"

namespace almanor {

inline constexpr std::string_view kMainTitle = "Date Almanor ";
inline constexpr std::string_view kVersionText = "ver. 2.11";

// What a run starts from: the program folder, the user's locale and the
// clock. Tests fix all three.
struct ProgramSetting {
  std::filesystem::path folder;
  platform::locale::LocaleData locale;
  platform::clock::LocalClock clock;
  std::string iconFile;  // the windows' icon, "" none
};

class Program {
 public:
  // What a dispatched event asks for next.
  enum class Next { WaitOn, Rebuild, Quit };

  Program(ui::Layer& layer, Host& host, ProgramSetting setting);

  // Start-up steps from taking today's date to showing the window. False
  // when the window cannot be made; then nothing has been written.
  bool Start();

  // One pass of the cycle before waiting: build the occurrences, show or
  // hide the acknowledge button, fill the list, focus it, show the window.
  void Rebuild();

  Next Dispatch(const ui::Event& event);

  // The exit writes: the list when it changed, then the settings; then the
  // windows close.
  void Exit();

  // Start, then the cycle until quitting, then Exit. Returns the exit status.
  int Run();

  // Dispatches what the queue holds now, rebuilding as asked, without
  // waiting; true once the program has quit (and exited).
  bool RunPending();

  // The hook the layer calls as sizes and activation change.
  void MainWindowProc(const ui::Event& event);

  // Actions.
  void FillList();
  void ShowHelp();
  void ShowInfo();
  void ChooseSound();
  void ChooseBackground();
  void ShowEntryMenu();
  void ToggleDone();

  ui::Layer& layer;
  Host& host;
  ProgramSetting setting;
  Settings settings;
  RunState run;
  Entries entries;
  Occurrences occurrences;
  DateHolder holder;
  CustomColourTable CustomColours{};
  bool editorOpen = false;
  bool quit = false;

  // L1.n, L2.n, L3.n: field n of a language line.
  std::string L1(int n) const;
  std::string L2(int n) const;
  std::string L3(int n) const;

 private:
  void CreateMainControls();
  Next CloseRequest();
  void SaveListAtExit();
};

}  // namespace almanor
