/*
 * Builds the about window as one fixed-size window spec and hands it to NoticeLoop, which shows it
 * and returns once it is acknowledged. The spec holds an OK button, the logo and three text lines:
 * the program file name, the version from Gde_Ver and the maker from O_programu_Autor.
 */
#include "xc_lib/xc_autor/about_window.h"

#include "platform/dos/current_dir.h"
#include "platform/text/xbase.h"
#include "platform/ui/dialogs.h"
#include "xc_lib/xc_poruke/text_panels.h"
#include "xc_lib/xc_start/program_info.h"
#include "xc_lib/xc_start/server_table.h"

namespace ui = platform::ui;

std::string O_programu_Autor() {
  std::string naziv = kServerDefaultNaziv;
  // Every '*' becomes a blank and the ends are trimmed afterwards, so stars framing the name drop
  // away while the words inside stay apart.
  for (char& c : naziv)
    if (c == '*') c = ' ';
  return platform::xbase::AllTrim(naziv);
}

int O_programu() {
  ui::DialogBackend& tk = ui::dialogs();
  ui::WindowSpec d;
  d.title = "O PROGRAMU";
  d.size = {360, 190};
  d.position = Center_Pos(d.size, tk.desktopSize());
  d.owner = tk.applicationWindow();
  d.taskbar = true;
  d.systemMenu = true;
  d.border = ui::Border::FixedDialog;
  d.icon = ui::kIconProgram;
  d.font = "118";
  d.visible = false;

  // All three text lines are 22 high and 270 wide; the version line passes -1 as its colour as it
  // stands.
  auto text = [](ui::Point at, int width, std::string caption, std::string font, int colour) {
    ui::ElementSpec e;
    e.position = at;
    e.size = {width, 22};
    e.caption = std::move(caption);
    e.font = std::move(font);
    e.foreground = colour;
    return e;
  };
  ui::ElementSpec logo;
  logo.kind = ui::ElementSpec::Kind::Icon;
  logo.resource = ui::kBitmapLogo;
  logo.position = {20, 110};
  logo.size = {32, 32};
  ui::ElementSpec ok;
  ok.kind = ui::ElementSpec::Kind::Button;
  ok.position = {138, 12};
  ok.size = {84, 24};
  ok.caption = "OK";
  ok.tabStop = true;
  ok.preselect = true;
  // The OK button is placed first, so it is element 0, the index NoticeLoop focuses and watches.
  d.elements = {ok, logo,
                text({70, 118}, 270, platform::dos::programFileName(), "123.108", ui::kColorDarkBlue),
                text({70, 92}, 270, "Verzija programa: " + Gde_Ver(), "118", -1),
                text({70, 66}, 270, O_programu_Autor(), "118.108", ui::kColorBlue)};
  return NoticeLoop(tk.createWindow(d), 0);
}
