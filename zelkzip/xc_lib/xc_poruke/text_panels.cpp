/*
 * Notice windows are built as window specs and run through NoticeLoop, which owns each window for
 * its whole life. It ties the button, Enter, Esc and close request to one exit flag, pumps events
 * until that flag is set, then destroys the window and restores the focus. TablaTexta and c_natpis
 * pass the index of their button. c_poruka uses the toolkit's message box instead. Center_Pos
 * forwards to CenterPos.
 */
#include "xc_lib/xc_poruke/text_panels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "platform/text/date_format.h"
#include "platform/ui/dialogs.h"
#include "xc_lib/xc_cekaj/wait_windows.h"

namespace ui = platform::ui;

namespace {

const std::string CRLF = "\r\n";

std::string orDefault(const std::optional<std::string>& v, const char* fallback) {
  // An absent value and an empty one both take the fallback.
  return v && !v->empty() ? *v : std::string(fallback);
}

}  // namespace

int NoticeLoop(std::unique_ptr<ui::Window> oDlg, int oBtn) {
  ui::DialogBackend& tk = ui::dialogs();
  bool lExit = false;
  // The handlers capture lExit by reference. The window holding them is destroyed before the
  // function returns, so they never outlive the flag.
  oDlg->onActivate(oBtn, [&lExit] { lExit = true; });
  oDlg->onKey(oBtn, [&lExit](int nKey) {
    if (nKey == ui::kKeyEnter || nKey == ui::kKeyEsc) lExit = true;
  });
  oDlg->onClose([&lExit] { lExit = true; });
  // The focus holder is taken before the window shows, so the focus returns to whatever held it
  // before the notice.
  auto focus = tk.focusHolder();
  oDlg->show();
  oDlg->setModal(true);
  oDlg->setFocus(oBtn);
  while (!lExit) tk.dispatchNextEvent();
  oDlg->setModal(false);
  oDlg.reset();
  focus->restore();
  return 0;
}

namespace {

ui::ElementSpec text(ui::Point at, ui::Size size, std::string caption, std::string font, bool wrap) {
  ui::ElementSpec e;
  e.kind = ui::ElementSpec::Kind::Text;
  e.position = at;
  e.size = size;
  e.caption = std::move(caption);
  e.font = std::move(font);
  e.wordWrap = wrap;
  return e;
}

ui::ElementSpec button(ui::Point at, ui::Size size, std::string caption) {
  ui::ElementSpec e;
  e.kind = ui::ElementSpec::Kind::Button;
  e.position = at;
  e.size = size;
  e.caption = std::move(caption);
  e.tabStop = true;
  e.fitCaption = true;
  return e;
}

}  // namespace

ui::Point Center_Pos(ui::Size aSize, ui::Size aRefSize) { return CenterPos(aSize, aRefSize); }

int TablaTexta(std::optional<std::string> cNaslov_prozora, std::optional<std::string> cNaslov_table,
               std::optional<std::string> cText, std::optional<std::string> cDugme) {
  const std::string naslov = orDefault(cNaslov_prozora, "OBAVEZNO PROCITAJ");
  const std::string tabla = orDefault(cNaslov_table, "PAZNJA");
  std::string body;
  // Each ';' becomes CRLF, so "A;B" turns into "A\r\nB".
  for (char c : orDefault(cText, "OPERACIJA SE NE PREPORUCUJE")) body += c == ';' ? CRLF : std::string(1, c);
  const std::string dugme = orDefault(cDugme, "      Enter      ");
  platform::text::setDateFormat("dd.mm.yyyy");

  ui::DialogBackend& tk = ui::dialogs();
  ui::WindowSpec d;
  d.title = " " + naslov;
  d.size = {500, 380};
  d.position = Center_Pos(d.size, tk.desktopSize());
  d.owner = tk.applicationWindow();
  d.taskbar = true;
  d.systemMenu = false;
  d.font = "118";
  d.visible = false;
  d.elements = {text({15, 320}, {466, 24}, tabla, "123.108", false),
                text({15, 50}, {466, 270}, body, "122", true),
                button({402, 3}, {70, 24}, dugme)};
  // The button is the third element, index 2, which NoticeLoop watches.
  return NoticeLoop(tk.createWindow(d), 2);
}

int c_natpis_Width(const std::string& cT1, const std::string& cT2, const std::string& cT3, const std::string& cT4,
                   const std::string& cT5) {
  std::array<std::size_t, 5> lengths{cT1.size(), cT2.size(), cT3.size(), cT4.size(), cT5.size()};
  // Sorting in descending order puts the longest length first, at 8 pixels a character. For
  // example, lengths 10, 25, 3, 0, 0 give a width of 200.
  std::sort(lengths.begin(), lengths.end(), std::greater<>());
  return static_cast<int>(8 * lengths.front());
}

int c_natpis_ButtonX(int x1, int nDugme) {
  // The half pixel of an odd button width goes toward zero.
  return static_cast<int>(std::trunc(x1 / 2.0 - nDugme / 2.0));
}

int c_natpis(const std::string& cT1, const std::string& cT2, const std::string& cT3, const std::string& cT4,
             const std::string& cT5, std::optional<std::string> cNaslov_prozora, std::optional<std::string> cDugme,
             std::optional<int> ikona) {
  const std::string naslov = orDefault(cNaslov_prozora, " STOP");
  // Six blanks pad each side of the caption. The default gives 6 + 13 + 6 = 25 characters, so
  // nDugme is 5 × 25 = 125.
  const std::string dugme = "      " + orDefault(cDugme, "    Enter    ") + "      ";
  const int nIkona = ikona.value_or(ui::kIconNotice);
  const int nDugme = static_cast<int>(5 * dugme.size());
  platform::text::setDateFormat("dd.mm.yyyy");
  // The five lines are always joined, blank ones included, so each input keeps its own line.
  const std::string cText = cT1 + CRLF + cT2 + CRLF + cT3 + CRLF + cT4 + CRLF + cT5;
  const int x1 = c_natpis_Width(cT1, cT2, cT3, cT4, cT5);

  ui::DialogBackend& tk = ui::dialogs();
  ui::WindowSpec d;
  d.title = naslov;
  d.size = {x1, 150};
  d.position = Center_Pos(d.size, tk.desktopSize());
  d.owner = tk.applicationWindow();
  d.taskbar = true;
  d.systemMenu = true;
  d.icon = nIkona;
  d.font = ui::kFontStandardDialog;
  d.visible = false;
  d.elements = {text({20, 24}, {x1, 80}, cText, "122", true),
                button({c_natpis_ButtonX(x1, nDugme), 2}, {nDugme, 24}, dugme)};
  return NoticeLoop(tk.createWindow(d), 1);
}

int c_poruka(const std::string& poruka, std::optional<std::string> naslov) {
  // Returns 0 whatever the box answers.
  ui::messageBox(poruka, orDefault(naslov, "INFORMACIJA"), ui::kButtonsOk | ui::kIconInformation);
  return 0;
}
