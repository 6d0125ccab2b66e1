/*
 * Builds and runs a modal alert dialog. The text is split at semicolons into lines and measured on
 * the dialog's surface, and the window, an optional system icon and up to five equal buttons are
 * sized from those measurements. AlertBox stores the font and colour in the shared ALERT() state
 * before PrepareText reads them. AdjustPos places the lines, and Repaint records them into a
 * segment once, then replays that segment on each paint. A local event loop runs until a button is
 * activated or the window closes, and it returns the chosen button's 1-based tag, or 0.
 */
#include "xc_lib/xc_alert/alert_box.h"

#include <algorithm>
#include <cmath>

#include "platform/text/xbase.h"
#include "platform/ui/dialogs.h"

namespace ui = platform::ui;
using platform::xbase::Empty;

namespace {

// The client area and the buttons always use the standard dialog font.
const std::string kButtonFont = ui::kFontStandardDialog;

// Truncates toward zero, so 2.7 becomes 2 and -2.7 becomes -2.
int pixels(double v) { return static_cast<int>(std::trunc(v)); }
ui::Point pixels(AlertPos p) { return {pixels(p.x), pixels(p.y)}; }
ui::Size pixels(AlertSize s) { return {pixels(s.width), pixels(s.height)}; }

}  // namespace

// One AlertState serves the whole process and is built on first use. AlertBox writes the font,
// colour, shown dialog and selection into it.
AlertState& ALERT() {
  static AlertState state;
  return state;
}

// Prefixes are tested longest first, so "CB..." is not taken by "C". A missing or unknown code
// gives "126".
std::string AlertBox_Font(const std::optional<std::string>& cFont) {
  const std::string c = cFont.value_or("");
  if (c.starts_with("CB")) return "122.108";
  if (c.starts_with("C")) return "122";
  if (c.starts_with("HB")) return "118.108";
  if (c.starts_with("H")) return "118";
  return "126";
}

int AlertBox_Color(const std::optional<std::string>& cBoja) {
  const std::string c = cBoja.value_or("");
  if (c.starts_with("R")) return ui::kColorDarkRed;
  if (c.starts_with("B")) return ui::kColorDarkBlue;
  return ui::kColorBlue;
}

// Returns the text before the first cSep and leaves cText holding what follows. For example,
// "a;b;c" returns "a" and leaves "b;c". With no separator, it returns all of cText and leaves it
// empty.
std::string CutStr(const std::string& cSep, std::string& cText) {
  const auto at = cText.find(cSep);
  if (at == std::string::npos) {
    std::string all = std::move(cText);
    cText.clear();
    return all;
  }
  std::string part = cText.substr(0, at);
  cText = cText.substr(at + cSep.size());
  return part;
}

AlertPos CenterPos(AlertSize aSize, AlertSize aRefSize) {
  return {ui::centredOffset(aSize.width, aRefSize.width), ui::centredOffset(aSize.height, aRefSize.height)};
}

// Each piece is measured in the surface's current font, and an empty piece becomes one blank so it
// still takes a line's height. Width is the widest line, and height adds each line's height plus
// 2. The loop stops once the rest is empty or Empty reports it, so trailing blank pieces add no
// lines. Segment 0 marks the lines as not yet recorded.
AlertSize PrepareText(ui::Surface& oPS, AlertText& aText, std::string cText) {
  AlertText t;
  t.aAttr[0] = ALERT().TEXT_COLOR;
  oPS.setColor(t.aAttr[0]);
  double nWidth = 0;
  double nHeight = 0;
  while (!cText.empty() && !Empty(cText)) {
    std::string cLine = CutStr(";", cText);
    if (cLine.empty()) cLine = " ";
    const ui::Size aSize = oPS.textExtent(cLine);
    t.aLines.push_back({{0, 0}, cLine, static_cast<double>(aSize.width), static_cast<double>(aSize.height)});
    nWidth = std::max(nWidth, static_cast<double>(aSize.width));
    nHeight += aSize.height + 2;
  }
  t.surface = &oPS;
  t.segment = 0;
  aText = std::move(t);
  return {nWidth, nHeight};
}

void AdjustPos(AlertPos aPos, AlertSize aSize, AlertText& aText, std::optional<int> nSysIcon) {
  double y = aPos.y + aSize.height;
  for (auto& line : aText.aLines) {
    y -= 2 + line.height;
    line.pos.y = y;
    line.pos.x = nSysIcon ? aPos.x : aPos.x + (aSize.width - line.width) / 2;
  }
}

// A null surface means PrepareText has not run, so there is nothing to draw.
void Repaint(AlertText& aText) {
  if (!aText.surface) return;
  ui::Surface& oPS = *aText.surface;
  oPS.setColor(aText.aAttr[0]);
  if (aText.segment == 0) {
    aText.segment = oPS.openSegment();
    for (const auto& line : aText.aLines) oPS.drawText(pixels(line.pos), line.text);
    oPS.closeSegment();
  }
  oPS.drawSegment(aText.segment);
}

// Without aPos, the dialog is centred on the owner's outer size, or on the desktop when there is
// no owner.
void MoveToOwner(ui::Window& oDlg, std::optional<AlertPos> aPos) {
  ui::Window* oOwner = oDlg.owner();
  const ui::Size own = oOwner ? oOwner->outerSize() : ui::dialogs().desktopSize();
  const ui::Size me = oDlg.outerSize();
  AlertPos p = aPos ? *aPos
                    : CenterPos({static_cast<double>(me.width), static_cast<double>(me.height)},
                                {static_cast<double>(own.width), static_cast<double>(own.height)});
  // The owner's position is relative to its own parent: add up the way to
  // the desktop, with a dialog frame's width on the way.
  for (ui::Window* w = oOwner; w; w = w->parent()) {
    const ui::Point at = w->position();
    p.x += at.x;
    p.y += at.y;
    if (w->isDialog()) {
      // A quarter of the outer-minus-client width counts as the frame on both axes. For example,
      // outer 408 and client 400 add 2.
      const double frame = (w->outerSize().width - w->clientSize().width) / 4.0;
      p.x += frame;
      p.y += frame;
    }
  }
  oDlg.move(pixels(p));
}

// Enter activates the button that received the key, so it picks the focused button.
void KeyHandler(int nKey, ui::Window& oDlg, int oButton, const std::vector<int>&) {
  if (nKey == ui::kKeyEsc) ui::dialogs().postClose(oDlg);
  else if (nKey == ui::kKeyEnter) ui::dialogs().postActivate(oDlg, oButton);
}

int AlertBox(ui::Window* oOwner, std::optional<std::string> cText, std::optional<std::vector<std::string>> aCaption,
             std::optional<int> nSysIcon, std::optional<std::string> cTitle, std::optional<std::string> cFont,
             std::optional<std::string> cBoja) {
  ui::DialogBackend& tk = ui::dialogs();
  // Missing arguments fall back to the application window, empty text, one "~Ok" button and a
  // blank title.
  if (!oOwner) oOwner = tk.applicationWindow();
  if (!cText) cText = "";
  if (!aCaption || aCaption->empty()) aCaption = std::vector<std::string>{"~Ok"};
  if (!cTitle) cTitle = " ";
  AlertState& st = ALERT();
  // These must be set before PrepareText, which reads TEXT_COLOR from ALERT().
  st.TEXT_FONT = AlertBox_Font(cFont);
  st.TEXT_COLOR = AlertBox_Color(cBoja);

  // Saved before the dialog exists, so focus can return here after the dialog is destroyed.
  auto focus = tk.focusHolder();
  ui::WindowSpec layout;
  layout.title = *cTitle;
  layout.owner = oOwner;
  layout.size = {100, 100};
  layout.taskbar = true;
  layout.systemMenu = true;
  layout.border = ui::Border::FixedDialog;
  layout.icon = ui::kIconProgram;
  layout.font = kButtonFont;
  layout.visible = false;
  std::unique_ptr<ui::Window> oDlg = tk.createWindow(layout);
  st.oDlg_alert = oDlg.get();
  // Whatever way the alert ends, it is no longer the one shown.
  struct Forget {
    ~Forget() { ALERT().oDlg_alert = nullptr; }
  } forget;

  int oIcon = -1;
  if (nSysIcon) {
    ui::ElementSpec icon;
    icon.kind = ui::ElementSpec::Kind::Icon;
    icon.resource = *nSysIcon;
    icon.position = {2, 4};
    icon.size = {32, 32};
    oIcon = oDlg->addElement(icon);
  }
  ui::Surface& oPS = oDlg->surface();

  // Buttons are sized by the longest caption (the first of equal ones).
  const std::size_t n = std::min<std::size_t>(5, aCaption->size());
  std::size_t longest = 0;
  for (std::size_t i = 1; i < n; ++i)
    if ((*aCaption)[i].size() > (*aCaption)[longest].size()) longest = i;
  // All captions empty leaves nothing to size the buttons by: they take the
  // size of the default caption rather than dividing by a length of 0.
  const std::string measured = (*aCaption)[longest].empty() ? "~Ok" : (*aCaption)[longest];
  // Every button gets 1.5 times the measured caption width and twice its height. G is one
  // character's share of that width, and R is the whole row. For example, a 6-character caption
  // measuring 60 by 16 gives Bw 90, Bh 32 and G 15, and three buttons give R 315.
  const ui::Size caption = tk.textExtent(kButtonFont, measured);
  const double L = static_cast<double>(measured.size());
  const double Bw = 1.5 * caption.width;
  const double Bh = 2.0 * caption.height;
  const double G = Bw / L;
  const double R = static_cast<double>(n) * (Bw + G);

  AlertText aText;
  // The lines are measured in the text font, while the buttons keep the standard dialog font.
  oPS.setFont(st.TEXT_FONT);
  const AlertSize block = PrepareText(oPS, aText, *cText);
  const double Tw = block.width;
  const double Th = block.height;

  const double Iw = nSysIcon ? 32 : 0;
  const double Ih = nSysIcon ? 32 : 0;
  // The width fits the wider of the button row and the text plus 20, plus 1.5 icon widths. The
  // height is the text plus two button heights plus 10.
  const double X = std::max(R + 20, Tw + 20) + 1.5 * Iw;
  const double Y = Th + 2 * Bh + 10;
  oDlg->resizeToClient(pixels(AlertSize{X, Y}));
  // Moved only after resizing, because the centring uses the new outer size.
  MoveToOwner(*oDlg);
  // The layout below uses the client size read back from the window, not X and Y.
  const ui::Size client = oDlg->clientSize();
  const AlertSize A{static_cast<double>(client.width), static_cast<double>(client.height)};

  AlertPos P = nSysIcon ? AlertPos{1.75 * Iw, 0} : CenterPos({Tw, Th}, A);
  // The text always starts at 2.25 Bh, above the button row, which ends at 1.5 Bh.
  P.y = 2.25 * Bh;
  AdjustPos(P, block, aText, nSysIcon);
  // Since y counts from the bottom, this keeps the icon 8 pixels below the top.
  if (oIcon >= 0) oDlg->setElementGeometry(oIcon, pixels(AlertPos{Iw / 4, A.height - Ih - 8}), {32, 32});

  AlertPos Q;
  // Without an icon, the row is centred in the client area. With one, it is centred under the text
  // when narrower, else it starts after the icon. G/2 is added because R counts one gap per
  // button.
  if (!nSysIcon) {
    Q = CenterPos({R, 2 * Bh}, A);
    Q.x += G / 2;
  } else if (R < Tw) {
    Q = CenterPos({R, 2 * Bh}, {Tw, Th});
    Q.x += 1.5 * Iw + G / 2;
  } else {
    Q.x = 1.75 * Iw;
  }
  Q.y = Bh / 2;

  // The handlers capture locals by reference, which stays valid because the loop runs within this
  // call and the dialog is destroyed before return.
  oDlg->onPaint([&aText] { Repaint(aText); });
  bool lEnd = false;
  oDlg->onClose([&] {
    lEnd = true;
  });
  // Stays 0 when the dialog closes without a button activation.
  st.nSelect_alert = 0;
  std::vector<int> aButtons;
  for (std::size_t i = 0; i < n; ++i) {
    ui::ElementSpec b;
    b.kind = ui::ElementSpec::Kind::Button;
    b.caption = (*aCaption)[i];
    b.position = pixels(AlertPos{Q.x + static_cast<double>(i) * (Bw + G), Q.y});
    b.size = pixels(AlertSize{Bw, Bh});
    b.tabStop = true;
    b.preselect = true;
    // Tags are 1-based, so 0 can mean no choice.
    b.tag = static_cast<int>(i) + 1;
    if (n > 1) b.group = i == 0 ? ui::ButtonGroup::First : i + 1 == n ? ui::ButtonGroup::Last : ui::ButtonGroup::Inside;
    aButtons.push_back(oDlg->addElement(b));
  }
  for (int oButton : aButtons) {
    ui::Window& w = *oDlg;
    oDlg->onActivate(oButton, [&, oButton] {
      st.nSelect_alert = w.tag(oButton);
      lEnd = true;
    });
    oDlg->onKey(oButton, [&w, oButton, &aButtons](int nKey) { KeyHandler(nKey, w, oButton, aButtons); });
  }

  oDlg->setModal(true);
  oDlg->show();
  // Focus starts on the first button, so Enter chooses it at once.
  oDlg->setFocus(aButtons.front());
  while (!lEnd) tk.dispatchNextEvent();

  oDlg->setModal(false);
  // The recorded segment is freed before the dialog and its surface are destroyed.
  if (aText.segment) oPS.destroySegment(aText.segment);
  oDlg.reset();
  // The Forget guard then clears oDlg_alert as the function returns.
  focus->restore();
  return st.nSelect_alert;
}
