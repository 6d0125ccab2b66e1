// Almanor: a date-alert program. One copy per user and program folder; the
// window shows every entry's next occurrence and sounds an alert at start.
#include <QApplication>

#include "almanor/mainwindow/program.h"
#include "almanor/ui/layer.h"
#include "almanor/ui/qt_host.h"
#include "almanor/ui/single_instance.h"
#include "platform/hostfiles/program_folder.h"
#include "platform/locale/locale_data.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  app.setDesktopFileName("almanor");
  std::filesystem::path folder = platform::hostfiles::programFolder();

  almanor::ui::SingleInstance instance(folder);
  if (instance.AskRunningCopy()) return 0;

  almanor::ui::Layer layer;
  // A signal that comes early waits in the queue until the list is shown.
  almanor::ui::OnTerminateSignals([&layer] { layer.Post({almanor::ui::EventKind::Terminate}); });
  instance.Listen([&layer] {
    layer.ShowWindow(almanor::kMainWindow, almanor::ui::ShowMode::Restore);
    layer.Foreground(almanor::kMainWindow);
  });

  almanor::ui::QtHost host(layer);
  almanor::ProgramSetting setting{folder, platform::locale::userLocale(),
                                  platform::clock::systemLocalTime,
                                  (folder / "almanor.svg").string()};
  almanor::Program program(layer, host, std::move(setting));
  return program.Run();
}
