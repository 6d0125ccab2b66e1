/*
 * Shows and prints text documents. VIDIGA opens a read-only, desktop-sized viewer whose keys go to
 * StampajGa: F11 shows the help and F10 prints straight to LPT1. STAMPA_1 asks for preview or
 * print and leaves the choice in the public variable STAMPA, which UPUTSTVO reads to list or print
 * a file. D_stampa prints a document after confirmation. XLISTAJ opens a file in the first
 * external viewer it finds. List_EXE copies LIST.EXE from Gde_Exe's folder to Gde_Sam's.
 * postoji_polje looks up a field name in the current table.
 */
#include "xc_lib/xc_poruke/text_viewer.h"

#include "BAZNE.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/file_services.h"
#include "platform/process/parallel_port.h"
#include "platform/process/run_program.h"
#include "platform/process/viewer_programs.h"
#include "platform/runtime/public_vars.h"
#include "platform/text/cp1252.h"
#include "platform/text/date_format.h"
#include "platform/text/xbase.h"
#include "platform/ui/dialogs.h"
#include "xc_lib/xc_alert/alert_box.h"
#include "xc_lib/xc_poruke/text_panels.h"
#include "xc_lib/xc_start/data_location.h"
#include "xc_lib/xc_start/program_info.h"

using namespace platform::xbase;
namespace dbf = platform::dbf;
namespace ui = platform::ui;
using platform::runtime::getPublic;
using platform::runtime::setPublic;

namespace {

const std::string CRLF = "\r\n";

std::string orDefault(const std::optional<std::string>& v, const char* fallback) {
  return v && !v->empty() ? *v : std::string(fallback);
}

std::string joinLines(std::initializer_list<std::string> lines) {
  std::string out;
  // CRLF goes only between lines, so {"a","b"} becomes "a\r\nb".
  for (const auto& l : lines) out += (out.empty() ? "" : CRLF) + l;
  return out;
}

// The missing file named, as every print path says it.
void NemaDokumenta(const std::string& cFajl) {
  ui::messageBox(cFajl, "Nema dokumenta", ui::kButtonsOk | ui::kIconExclamation);
}

// A field's value as the text of the document number.
std::string asText(const dbf::Value& v) {
  switch (v.type()) {
    case 'N': {
      // std::to_string writes six decimals. Trailing zeros are cut, then a trailing dot: 42.000000
      // becomes "42", 12.500000 becomes "12.5" and 0.000000 becomes "0".
      std::string n = std::to_string(v.number());
      n.erase(n.find_last_not_of('0') + 1);
      if (!n.empty() && n.back() == '.') n.pop_back();
      return n;
    }
    case 'D': return platform::text::formatDate(v.date().year, v.date().month, v.date().day);
    case 'L': return v.logical() ? ".T." : ".F.";
    default: return v.text();
  }
}

}  // namespace

void LPT1_stampa(const std::string& cFajl) {
  // The file is copied to LPT1 in binary mode (/B) through the command shell. Any nonzero exit
  // code is reported as the printer not being ready.
  if (platform::process::runShell("/C COPY " + cFajl + " LPT1/B") != 0)
    ui::messageBox("PRINTER NIJE U REDU", "STOP", ui::kButtonsOk | ui::kIconStop);
}

int VIDIGA(std::optional<std::string> fajl_txt, std::optional<std::string> naslov_prozora) {
  const std::string cFajl = orDefault(fajl_txt, "IZLAZ.PRN");
  const std::string cNaslov = orDefault(naslov_prozora, "PREGLED");
  ui::DialogBackend& tk = ui::dialogs();
  const ui::Size aSize = tk.desktopSize();

  ui::WindowSpec d;
  d.title = cNaslov;
  d.size = aSize;
  // The window has the desktop's own size, so centring it in that size puts it at the origin.
  d.position = Center_Pos(aSize, aSize);
  d.owner = nullptr;
  d.icon = ui::kIconProgram;
  d.taskbar = true;
  d.systemMenu = true;
  d.minimizeButton = false;
  d.maximizeButton = false;
  d.font = ui::kFontStandardDialog;
  d.visible = false;
  std::unique_ptr<ui::Window> oDlg = tk.createWindow(d);
  // The client size is read after the window is created, so the panel and the edit fill the area
  // inside the frame and title.
  const ui::Size c = oDlg->clientSize();

  ui::ElementSpec panel;
  panel.kind = ui::ElementSpec::Kind::Panel;
  panel.position = {0, 0};
  panel.size = c;
  const int oPanel = oDlg->addElement(panel);

  ui::ElementSpec text;
  text.kind = ui::ElementSpec::Kind::Edit;
  text.container = oPanel;
  text.position = {4, 32};
  // The edit starts 32 down and 4 in, is 8 narrower than the client area and is 32 shorter, which
  // leaves the top strip of the panel free.
  text.size = {c.width - 8, c.height - 32};
  text.readOnly = true;
  text.wordWrap = false;
  text.font = "122.108";
  text.backgroundRgb = 0xFAFAC8;  // RGB 250, 250, 200
  // When the file is missing or cannot be read, the viewer shows an empty text.
  text.caption = platform::files::readWhole(cFajl).value_or("");
  const int oText = oDlg->addElement(text);

  bool lEnd = false;
  // The key handler keeps a raw pointer to the window. oDlg holds the window until after the event
  // loop ends.
  ui::Window* w = oDlg.get();
  oDlg->onClose([&lEnd] { lEnd = true; });
  // Esc ends the viewer, as its key help says; every other key is the
  // viewer's too, and keeps its effect in the text.
  oDlg->onKey(oText, [&cFajl, w](int nKey) {
    // Esc only posts a close request; the onClose handler then sets lEnd and ends the loop.
    if (nKey == ui::kKeyEsc) ui::dialogs().postClose(*w);
    else StampajGa(cFajl, nKey, w);
  });

  auto focus = tk.focusHolder();
  oDlg->setModal(true);
  oDlg->show();
  oDlg->setFocus(oText);
  while (!lEnd) tk.dispatchNextEvent();
  oDlg->setModal(false);
  oDlg.reset();
  focus->restore();
  return 0;
}

int StampajGa(const std::string& txtfile, int nKey, ui::Window*) {
  if (nKey == ui::kKeyF11) {
    // The public variables f_i and a_u, trimmed, make up one line of the help. A variable that is
    // not set contributes an empty string.
    const std::string f_i = AllTrim(getPublic("f_i").value_or(""));
    const std::string a_u = AllTrim(getPublic("a_u").value_or(""));
    ui::messageBox(joinLines({"(Esc) = Izlaz iz pregleda teksta", " ",
                              "(F10) = Stampa sa direktnim izlazom na paralelni LPT1 printer port",
                              "funkcionalna je sa svim printerima matricnim - laserskim i stylus,",
                              "Printeri povezani na USB portove nece stampati iz ove operacije.",
                              "Izmene teksta nisu moguce, odnosno nece promeniti izvorni sadrzaj.", " ",
                              " Up Arrow   = Red na gore", " Down Arrow = Red na dole", " Return = Predji u novi red",
                              " ", " Page Up = Pocetak starne", " Page Down = Kraj strane",
                              " Ctrl+Page Up = na levu marginu", " Ctrl+Page Down = nNa desnu marginu",
                              " Home = na pocetak reda", " End  = na kraj reda", " ",
                              " Shift+Up Arrow = Selectuj red na gore", " Shift+Down Arrow = Selectuj red na dole",
                              " Ctrl+Insert = Kopiraj selekciju u clipboard", f_i + " " + a_u,
                              "verzija: " + Gde_Ver()}),
                   "UPUTSTVO", ui::kButtonsOk | ui::kIconInformation);
  } else if (nKey == ui::kKeyF10) {
    const int nOdgovor =
        ui::messageBox("Stampa sa direktnim izlazom" + CRLF + "na paralelni LPT1 printer port" + CRLF + " ", "STAMPA",
                       ui::kButtonsYesNo | ui::kIconQuestion);
    // Only a Yes answer prints, and only when the file exists; otherwise the missing file is
    // named.
    if (nOdgovor == ui::kAnswerYes) {
      if (platform::files::exists(txtfile)) LPT1_stampa(txtfile);
      else NemaDokumenta(txtfile);
    }
  }
  return 0;
}

bool STAMPA_1(std::optional<std::string> naslov, std::optional<std::string> ispis, std::optional<double> akcija) {
  // STAMPA is created as "NE" when missing and is reset to "NE" before the question. Only the
  // "Stampa" choice with a ready port leaves "DA".
  if (!getPublic("STAMPA")) setPublic("STAMPA", "NE");
  const std::string cNaslov = orDefault(naslov, "PREGLED ILI STAMPA");
  const std::string cIspis = orDefault(ispis, "WINDOWS PRINTER ILI MATRICNI PRINTER");
  const double nAkcija = akcija.value_or(1);

  // akcija 0 skips the dialog and reports true.
  if (nAkcija == 0) {
    setPublic("STAMPA", "NE");
    return true;
  }
  setPublic("STAMPA", "NE");
  bool lRezultat = false;
  // The question repeats until a choice ends it. 3 (Uputstvo) shows the help and asks again. 0
  // (closed or Esc) returns false. 1 (Pregled) returns true with "NE". 2 (Stampa) returns true
  // with "DA" when LPT1 is ready, and otherwise reports the printer and asks again.
  for (;;) {
    const int nIzbor =
        AlertBox(nullptr, cIspis, std::vector<std::string>{"Pregled", "Stampa", "Uputstvo"}, ui::kIconPrinter, cNaslov);
    if (nIzbor == 3) {
      ui::messageBox(joinLines({"Pregled", "pregled na monitoru iz NOTEPAD.EXE programa i stampa iz Windowsa",
                                "na bilo kom windows printeru preko windows drajvera za USB i LPT.", " ", "Stampa",
                                "Pregled na monitoru i direktan izlaz na PRN odnosno LPT1 printer,",
                                "koji moze biti laserski printer (HELWET PACKARD), ili matricni",
                                "printer EPSON LX300, ili bilo koji Epson kompatibilni printer.",
                                "Svi ostali tipovi i modeli stampaca koriste se preko Windowsa,",
                                "osim ako se ne aktiviraju kao LPT printeri iz DOSprint programa."}),
                     "Uputstvo", ui::kButtonsOk | ui::kIconInformation);
      continue;
    }
    if (nIzbor == 0) {
      lRezultat = false;
      setPublic("STAMPA", "NE");
      break;
    }
    if (nIzbor == 1) {
      lRezultat = true;
      setPublic("STAMPA", "NE");
      break;
    }
    if (nIzbor == 2) {
      if (!platform::process::lptReady()) {
        ui::messageBox("PRINTER NIJE U REDU", "STOP", ui::kButtonsOk | ui::kIconStop);
        setPublic("STAMPA", "NE");
        continue;
      }
      lRezultat = true;
      setPublic("STAMPA", "DA");
      break;
    }
  }
  // The application window would get the focus back here; the program has
  // none, and the alert gave the focus back to whoever had it.
  return lRezultat;
}

int UPUTSTVO(std::optional<std::string> naslov, const std::string& txtfile) {
  if (!STAMPA_1(naslov)) return 0;
  // After a confirmed choice, "NE" lists the file with LISTAJ and "DA" prints it when it exists.
  if (getPublic("STAMPA").value_or("NE") == "NE") {
    LISTAJ(txtfile.c_str());
  } else if (platform::files::exists(txtfile)) {
    LPT1_stampa(txtfile);
  } else {
    NemaDokumenta(txtfile);
  }
  return 0;
}

int D_stampa(const std::string& fajl, const std::string& cprinter) {
  const std::string NAZIV_DOKUMENTA = getPublic("NAZIV_DOKUMENTA").value_or("");
  std::string BRJ0_ = getPublic("BRJ0_").value_or("");
  // When a table is open and has a BRJ0_ field, that field's value, turned into text, replaces the
  // public variable.
  if (dbf::used() && dbf::fieldPos("BRJ0_") > 0) BRJ0_ = asText(dbf::fieldGet("BRJ0_"));
  const int nIzbor = AlertBox(nullptr, NAZIV_DOKUMENTA + " " + BRJ0_, std::vector<std::string>{"Stampa", "Prekid"},
                              ui::kIconPrinter, "Printer " + cprinter);
  // Only button 1, "Stampa", prints; "Prekid" or closing the alert does nothing.
  if (nIzbor == 1) {
    // A document that is not there is said so, as on the other print paths.
    if (platform::files::exists(fajl)) LPT1_stampa(fajl);
    else NemaDokumenta(fajl);
  }
  return 0;
}

int XLISTAJ(const std::string& cTxtIn) {
  // The title uses the part after the last backslash (the whole text when there is none), cut to
  // 50 characters, trimmed and lower-cased: "C:\DOK\IZLAZ.PRN" gives "izlaz.prn". The path itself
  // is upper-cased for the existence check and the viewer.
  const std::string cIme =
      platform::text::lowerCp1252(AllTrim(Left(SubStr(cTxtIn, static_cast<long long>(RAt("\\", cTxtIn)) + 1), 50)));
  const std::string cTxt = platform::text::upperCp1252(cTxtIn);
  if (!platform::files::exists(cTxt)) {
    ui::messageBox("Ne postoji u racunaru tekst dokument:" + CRLF + cTxt, "DOKUMENT " + cIme,
                   ui::kButtonsOk | ui::kIconInformation);
    return 0;
  }
  const std::pair<std::string, std::string> aProgrami[] = {
      {Gde_Exe() + "\\LIST.EXE", "PROGRAM list.exe"},
      {platform::process::kNotepadPath, "PROGRAM notepad.exe"},
      {platform::process::kWordpadPath, "PROGRAM wordpad.exe"}};
  // The programs are tried in order. Each missing one is reported before the next is tried, and
  // the first one found runs, waited for, and ends the search. With none found, three messages
  // appear and 0 is returned.
  for (const auto& [cProgram, cNaslov] : aProgrami) {
    if (platform::process::programExists(cProgram)) {
      platform::process::runAndWait(cProgram, {cTxt});
      return 0;
    }
    ui::messageBox("Ne postoji program za pregled tekst dokumenta:" + CRLF + cProgram, cNaslov,
                   ui::kButtonsOk | ui::kIconStop);
  }
  return 0;
}

bool List_EXE() {
  const std::string cIzvor = Gde_Exe() + "\\LIST.EXE";
  if (!platform::files::exists(cIzvor)) return false;
  const std::string cCilj = Gde_Sam() + "\\LIST.EXE";
  // Standing in the program folder, the viewer is already where it goes.
  const auto a = platform::files::identity(cIzvor);
  const auto b = platform::files::identity(cCilj);
  // The same device and inode mean source and target are one file, so no copy is made.
  if (a && b && a->device == b->device && a->inode == b->inode) return true;
  // copyFile returns 0 on success.
  return platform::files::copyFile(cIzvor, cCilj) == 0;
}

bool postoji_polje(const std::string& cPolje) {
  if (!dbf::used()) return false;
  for (int i = 1; i <= dbf::fieldCount(); ++i) {
    const std::string cIme = dbf::fieldName(i);
    // A field counts when its name starts with cPolje, so "BRJ" matches "BRJ0_". An empty cPolje
    // matches the first field of any table that has fields. Fields are numbered from 1.
    if (cIme.compare(0, cPolje.size(), cPolje) == 0 && cIme.size() >= cPolje.size()) return true;
  }
  return false;
}
