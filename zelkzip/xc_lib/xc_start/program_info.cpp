/*
 * Gathers facts about the running program into text: its own file path, the file's modification
 * time, the toolkit's program kind and some public values. X_info shows this text in a modal
 * window and returns at once. A static list owns the window until its OK button calls Izlaz, which
 * takes it out and destroys it. X_info_open lets an event loop tell whether such a window is still
 * up.
 */
#include "xc_lib/xc_start/program_info.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/dos/current_dir.h"
#include "platform/files/file_services.h"
#include "platform/runtime/public_vars.h"
#include "platform/text/xbase.h"
#include "platform/ui/dialogs.h"
#include "xc_lib/xc_poruke/text_panels.h"

namespace ui = platform::ui;
using platform::runtime::getPublic;
using platform::runtime::setPublic;

namespace {

const std::string CRLF = "\r\n";

// The information windows open now; Izlaz takes them away.
std::vector<std::unique_ptr<ui::Window>>& openWindows() {
  // Owns each window; the plain pointers handed to button handlers stay valid only while their
  // window is here.
  static std::vector<std::unique_ptr<ui::Window>> windows;
  return windows;
}

// The application's main window title; without one, the program's name.
std::string mainWindowTitle() {
  ui::Window* app = ui::dialogs().applicationWindow();
  return app ? app->title() : platform::dos::programFileName();
}

}  // namespace

std::string Gde_Ver() {
  const auto modified = platform::files::modificationTime(platform::dos::programFullPath());
  if (!modified) return "";
  std::tm t{};
  // Local time. tm_year counts from 1900 and tm_mon from 0, hence the additions. Ten characters
  // and the terminator fit the 16-byte buffer.
  localtime_r(&*modified, &t);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  return buf;
}

std::string Gde_Tip() {
  switch (ui::dialogs().programKind()) {
    case 1: return "Full screen TXT 32-bitni mod";
    case 2: return "TXT/GUI windows 32-bitni mod";
    case 3: return "GUI windows 32 bitni mod";
    default: return "MOD RADA NEDEFINISAN";
  }
}

std::string Gde_Par() {
  std::string prametar = getPublic("prametar").value_or("");
  // Storing the text back makes later reads of prametar give the same words.
  if (prametar.empty()) {
    prametar = "nema parametra";
    setPublic("prametar", prametar);
  }
  return prametar;
}

std::string X_info1() {
  const std::string cNaziv = mainWindowTitle();
  const std::string cTip = Gde_Tip();
  const std::string cVer = Gde_Ver();
  const std::string cPar = Gde_Par();
  const std::string cExe = platform::dos::programFileName();
  const std::string cPut = platform::dos::programFullPath();
  return "EXE fajl programa: " + cExe + CRLF + "Naziv programa: " + cNaziv + CRLF + "Verzija programa: " + cVer +
         CRLF + "Program: " + cPut + CRLF + "DataBase: " + getPublic("DB_adresa").value_or("") + CRLF +
         "TextBase: " + getPublic("TX_adresa").value_or("") + CRLF + "Startni parametri: " + cPar + CRLF +
         "Tip programa: " + cTip + CRLF;
}

void X_info() {
  ui::DialogBackend& tk = ui::dialogs();
  ui::Window* app = tk.applicationWindow();
  ui::WindowSpec d;
  d.title = "PODACI O STARTOVANOM PROGRAMU: " + platform::dos::programFileName();
  d.size = {400, 270};
  // At the main window's place; without one, in the middle of the desktop.
  d.position = app ? app->position() : Center_Pos(d.size, tk.desktopSize());
  d.owner = app;
  d.taskbar = true;
  d.systemMenu = false;
  d.visible = false;

  ui::ElementSpec ok;
  ok.kind = ui::ElementSpec::Kind::Button;
  ok.position = {288, 12};
  ok.size = {84, 24};
  ok.caption = "OK";
  ok.tabStop = true;
  ui::ElementSpec logo;
  logo.kind = ui::ElementSpec::Kind::Icon;
  logo.resource = ui::kBitmapLogo;
  logo.position = {20, 200};
  logo.size = {32, 32};
  d.elements = {ok, logo};

  std::unique_ptr<ui::Window> oDlg = tk.createWindow(d);
  ui::Window* w = oDlg.get();
  // The OK button is the first of d.elements, and is taken as element 0.
  const int oBtn = 0;
  // The handler keeps a plain pointer. It stays good because the window lives in openWindows until
  // this very call removes it.
  oDlg->onActivate(oBtn, [w] { Izlaz(w); });
  oDlg->setModal(true);
  oDlg->show();

  // A heading, a spacer line of 29 blanks, then the eight lines of X_info1.
  const std::string cText =
      "PODACI O STARTOVANOM PROGRAMU" + CRLF + std::string(29, ' ') + CRLF + X_info1();
  ui::ElementSpec panel;
  panel.kind = ui::ElementSpec::Kind::Panel;
  panel.position = {20, 50};
  panel.size = {350, 140};
  panel.foreground = ui::kColorBlue;
  panel.background = ui::kColorDefaultBackground;
  panel.font = "114";
  // The text element below is placed inside this panel through the index returned here.
  const int oPanel = oDlg->addElement(panel);
  ui::ElementSpec info;
  info.kind = ui::ElementSpec::Kind::Text;
  info.container = oPanel;
  info.position = {20, 10};
  info.size = {350, 120};  // wider than the panel leaves room for: its right edge is cut off
  info.caption = cText;
  info.wordWrap = true;
  oDlg->addElement(info);

  oDlg->setFocus(oBtn);
  // Ownership passes to the list only after setup; X_info returns while the window is still open.
  openWindows().push_back(std::move(oDlg));
}

int Izlaz(ui::Window* oDlg) {
  auto& open = openWindows();
  auto it = std::find_if(open.begin(), open.end(), [oDlg](const auto& w) { return w.get() == oDlg; });
  // A window not in the list, such as one already closed, is left alone.
  if (it == open.end()) return 0;
  (*it)->setModal(false);
  // Out of the list before it is destroyed: its own button's press runs this.
  std::unique_ptr<ui::Window> gone = std::move(*it);
  open.erase(it);
  gone.reset();
  return 0;
}

bool X_info_open() { return !openWindows().empty(); }
