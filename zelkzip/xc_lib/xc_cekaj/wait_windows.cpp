/*
 * Two modal wait windows share one state record reached through CEKAJ(). yc_cekaj shows a text
 * panel that only yc_cekaj_kraj closes. xc_cekaj shows a disabled button; with the stop flag set,
 * xc_cekaj_kraj first turns it into a "GOTOVO" prompt and only a second call closes it, and the
 * button, Enter or Esc make that call. Each opener closes any window still open and resets the
 * state. Each close restores the focus saved at opening and clears the state again.
 */
#include "xc_lib/xc_cekaj/wait_windows.h"

#include "platform/ui/dialogs.h"

namespace ui = platform::ui;

namespace {
const std::string kDefaultTitle = "SACEKAJ";
const std::string kDefaultText = "OPERACIJA U TOKU";
}  // namespace

WaitWindowState& CEKAJ() {
  // A function-local static gives the whole program one state, created on first use.
  static WaitWindowState state;
  return state;
}

namespace {
// Both variants end alike: modeless, destroyed, focus back, state cleared.
// With nothing open there is nothing to close.
void closeWaitWindow() {
  WaitWindowState& s = CEKAJ();
  if (!s.CEKAJ_oD) return;
  s.CEKAJ_oD->setModal(false);
  // The focus holder is moved out of the state first, so the final reset of the state cannot drop
  // it before it is restored, after the window is gone.
  auto focus = std::move(s.CEKAJ_Focus);
  s.CEKAJ_oD.reset();
  if (focus) focus->restore();
  s = WaitWindowState{};
}
}  // namespace

ui::Point CenterPos(ui::Size aSize, ui::Size aRefSize) {
  return {static_cast<int>(ui::centredOffset(aSize.width, aRefSize.width)),
          static_cast<int>(ui::centredOffset(aSize.height, aRefSize.height))};
}

void yc_cekaj(std::optional<std::string> C_naslov, std::optional<std::string> C_ispis) {
  if (!C_naslov) C_naslov = kDefaultTitle;
  if (!C_ispis) C_ispis = kDefaultText;
  // A window still open is closed first: replacing it would leave it on
  // screen with nothing able to close it.
  if (CEKAJ().CEKAJ_oD) yc_cekaj_kraj();
  WaitWindowState& s = CEKAJ();
  // Starting from a fresh record leaves no stop flag or element id from an earlier window.
  s = WaitWindowState{};

  ui::ElementSpec panel;
  panel.kind = ui::ElementSpec::Kind::Text;
  panel.foreground = ui::kColorDefaultBackground;
  panel.background = ui::kColorDarkRed;
  panel.font = ui::kFontStandardDialog;
  panel.wordWrap = true;

  ui::WindowSpec d;
  d.title = *C_naslov;
  d.size = {350, 82};
  d.position = CenterPos(d.size, ui::dialogs().desktopSize());
  d.taskbar = true;
  d.systemMenu = false;
  d.font = ui::kFontStandardDialog;
  // Text and backdrop are copies of one panel spec, so both get the dark red background and the
  // standard font. The backdrop covers 350 by 60 behind the 42-high text.
  ui::ElementSpec text = panel;
  text.position = {4, 4};
  text.size = {334, 42};
  text.caption = *C_ispis;
  ui::ElementSpec back = panel;
  back.position = {0, 0};
  back.size = {350, 60};
  d.elements = {text, back};

  // The focus holder is taken before the window is created, so it records what had the focus
  // before the wait began.
  s.CEKAJ_Focus = ui::dialogs().focusHolder();
  s.CEKAJ_oD = ui::dialogs().createWindow(d);
  s.CEKAJ_Txt = 1;
  s.CEKAJ_oD->setModal(true);
}

int yc_cekaj_kraj() {
  closeWaitWindow();
  return 0;
}

void xc_cekaj(std::optional<std::string> C_naslov, std::optional<std::string> C_buton, std::optional<bool> C_stop) {
  if (!C_naslov) C_naslov = kDefaultTitle;
  if (!C_buton) C_buton = kDefaultText;
  if (!C_stop) C_stop = true;
  if (CEKAJ().CEKAJ_oD) {
    // Clearing the stop flag first makes xc_cekaj_kraj close the old window at once instead of
    // turning it into the "GOTOVO" prompt.
    CEKAJ().CEKAJ_stani = false;
    xc_cekaj_kraj();
  }
  WaitWindowState& s = CEKAJ();
  s = WaitWindowState{};
  s.CEKAJ_stani = *C_stop;

  ui::WindowSpec d;
  d.title = *C_naslov;
  d.size = {350, 62};
  d.position = CenterPos(d.size, ui::dialogs().desktopSize());
  d.taskbar = true;
  d.systemMenu = false;
  d.font = ui::kFontStandardDialog;
  ui::ElementSpec button;
  button.kind = ui::ElementSpec::Kind::Button;
  button.position = {12, 2};
  button.size = {320, 24};
  button.caption = *C_buton;
  button.onDrawingArea = true;
  d.elements = {button};

  s.CEKAJ_Focus = ui::dialogs().focusHolder();
  s.CEKAJ_oD = ui::dialogs().createWindow(d);
  // The button is the only element of the spec, so its index is 0.
  s.CEKAJ_oB = 0;
  s.CEKAJ_oD->onActivate(s.CEKAJ_oB, [] { xc_cekaj_kraj(); });
  s.CEKAJ_oD->onKey(s.CEKAJ_oB, [](int key) {
    if (key == ui::kKeyEnter || key == ui::kKeyEsc) xc_cekaj_kraj();
  });
  s.CEKAJ_oD->setModal(true);
  s.CEKAJ_oD->setFocus(s.CEKAJ_oB);
  // The operator cannot end the wait while the work runs.
  s.CEKAJ_oD->setEnabled(s.CEKAJ_oB, false);
}

int xc_cekaj_kraj() {
  WaitWindowState& s = CEKAJ();
  if (!s.CEKAJ_oD) return 0;
  // With the stop flag set, the first call only turns the window into a prompt: title "GOTOVO",
  // button enabled with "Pritisni Enter" and focused. It also clears the flag, so the next call
  // closes the window. Without the flag, the first call closes it.
  if (s.CEKAJ_stani) {
    s.CEKAJ_stani = false;
    s.CEKAJ_oD->setTitle("GOTOVO");
    s.CEKAJ_oD->setEnabled(s.CEKAJ_oB, true);
    s.CEKAJ_oD->setCaption(s.CEKAJ_oB, "Pritisni Enter");
    s.CEKAJ_oD->setFocus(s.CEKAJ_oB);
    return 0;
  }
  closeWaitWindow();
  return 0;
}

void yc_cekaj_test() {
  yc_cekaj("CEKAJ",
           "Operacija je u toku, uskoro ce se zavrsiti. Morate sacekati poruku za kraj operacije i zatim "
           "pritisnuti taster Enter.   U slucaju da se operacija ne zavrsi restartujte vas racunar.");
  ui::dialogs().waitForKey(3);
  yc_cekaj_kraj();
}

void xc_cekaj_test(std::optional<bool> lStop) {
  if (!lStop) lStop = true;
  xc_cekaj("SACEKAJ", "OPERACIJA U TOKU", *lStop);
  ui::dialogs().waitForKey(2);
  xc_cekaj_kraj();
}
