// The viewer, its keys and the print paths, with the port standing in a
// file of the test's own; the external viewers are scripts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/dbf/work_areas.h"
#include "platform/runtime/public_vars.h"
#include "platform/ui/scripted_backend.h"
#include "tests/support/dbf_bytes.h"
#include "tests/support/temp_drive.h"
#include "xc_lib/xc_poruke/text_viewer.h"

namespace dbf = platform::dbf;
namespace fs = std::filesystem;
namespace ui = platform::ui;
using platform::runtime::getPublic;
using platform::runtime::setPublic;

namespace {

// A report as the programs write it: CR LF, Windows-1252 letters, a form feed.
const std::string kReport = "IZVESTAJ \x8A\x9A\xC8\xE8\xC6\xE6\r\n" + std::string(300, '-') + "\r\n\x0C";

// Indices for queuePress: element 0 of the alert is its icon, so 1 to 3 are its buttons. kClose
// means the close box instead of a press.
enum Button { kClose = 0, kPregled = 1, kStampa = 2, kUputstvo = 3 };

class TextViewer : public ::testing::Test {
 protected:
  // Each test starts with no publics, no viewer variables and a program folder on the temporary
  // drive. ZELK_LPT1 names the file that receives what is printed, and viewer.sh records its
  // arguments.
  void SetUp() override {
    fs::create_directory(drive.host("PROG"));
    platform::dos::setProgramHostPathForTesting(drive.host("PROG/ZELKZIP").string());
    platform::runtime::clearPublics();
    for (const char* v : {"ZELK_NOTEPAD", "ZELK_WORDPAD", "VISUAL", "EDITOR"}) unsetenv(v);
    setenv("ZELK_LPT1", drive.host("lpt1.out").c_str(), 1);
    drive.write("IZVESTAJ.PRN", kReport);
    writeViewer("viewer.sh");
  }
  void TearDown() override {
    for (const char* v : {"ZELK_NOTEPAD", "ZELK_WORDPAD", "ZELK_LPT1"}) unsetenv(v);
  }
  // A viewer program that notes how it was started.
  void writeViewer(const std::string& below) {
    // The script writes each argument on its own line to a file named after itself with .args
    // added, next to it. A test can read that file to see which viewer ran and with what.
    drive.write(below, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/$(basename \"$0\").args\"\n");
    ::chmod(drive.host(below).c_str(), 0755);
  }
  // Pointing the port into a folder that does not exist makes opening it fail, as a port that is
  // not ready would.
  void portNotReady() { setenv("ZELK_LPT1", drive.host("NEMA/lpt1.out").c_str(), 1); }
  // <nothing> means no port file was written at all, which is different from an empty print.
  std::string printed() { return fs::exists(drive.host("lpt1.out")) ? drive.read("lpt1.out") : "<nothing>"; }
  // Returns the titles of the recorded dialogs of one kind, in the order they were shown.
  std::vector<std::string> titles(const std::string& kind = "messagebox") {
    std::vector<std::string> t;
    for (const auto& r : dialogs->records())
      if (r.kind == kind) t.push_back(r.title);
    return t;
  }
  // The alert's choices, in turn: a button, or kClose for the close box.
  void choose(std::initializer_list<Button> picks) {
    for (Button b : picks) {
      if (b == kClose) dialogs->queueCloseRequest();
      else dialogs->queuePress(b);  // the icon is element 0, the buttons follow
    }
  }

  testsupport::TempDrive drive;
  ui::ScopedScriptedDialogs dialogs;
};

// --- F10 and F11 in the viewer ---------------------------------------------

struct F10Case {
  const char* label;
  int answer;
  bool deleteFile;
  bool portReady;
  std::vector<std::string> boxes;
  std::string printed;
};

class F10 : public TextViewer, public ::testing::WithParamInterface<F10Case> {};

// One Yes/No question titled STAMPA comes first in every case. Yes copies the file to the port
// byte for byte, a missing file adds a box naming it, and a port that is not ready adds a STOP
// box.
TEST_P(F10, AsksAndPrintsTheFileUnchanged) {
  const F10Case& c = GetParam();
  if (c.deleteFile) fs::remove(drive.host("IZVESTAJ.PRN"));
  if (!c.portReady) portNotReady();
  dialogs->queueAnswer(c.answer);
  // StampajGa returns 0 for F10 whatever the answer is.
  EXPECT_EQ(StampajGa("C:\\IZVESTAJ.PRN", ui::kKeyF10, nullptr), 0);
  EXPECT_EQ(titles(), c.boxes);
  const auto& ask = dialogs->records().front();
  EXPECT_EQ(ask.text, "Stampa sa direktnim izlazom\r\nna paralelni LPT1 printer port\r\n ");
  EXPECT_EQ(ask.request.buttons, ui::kButtonsYesNo);
  if (c.deleteFile) EXPECT_EQ(dialogs->last("messagebox").text, "C:\\IZVESTAJ.PRN");
  if (!c.portReady) EXPECT_EQ(dialogs->last("messagebox").text, "PRINTER NIJE U REDU");
  EXPECT_EQ(printed(), c.printed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, F10,
    ::testing::Values(F10Case{"NoPrintsNothing", ui::kAnswerNo, false, true, {"STAMPA"}, "<nothing>"},
                      F10Case{"YesPrints", ui::kAnswerYes, false, true, {"STAMPA"}, kReport},
                      F10Case{"YesWithTheFileGone", ui::kAnswerYes, true, true, {"STAMPA", "Nema dokumenta"}, "<nothing>"},
                      F10Case{"YesWithThePortDown", ui::kAnswerYes, false, false, {"STAMPA", "STOP"}, "<nothing>"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(TextViewer, F11ShowsTheKeysTheMakerAndTheVersion) {
  drive.write("PROG/ZELKZIP", "program");
  // Both access and modification times are set to one fixed moment, so the version line shows a
  // known date.
  const timeval dated[2] = {{985953600, 0}, {985953600, 0}};  // 2001-03-30 12:00 UTC
  ASSERT_EQ(::utimes(drive.host("PROG/ZELKZIP").c_str(), dated), 0);
  // The two publics are trimmed and joined by one space into the maker line.
  setPublic("f_i", "  ZELK  ");
  setPublic("a_u", " Beograd ");
  StampajGa("C:\\IZVESTAJ.PRN", ui::kKeyF11, nullptr);
  ASSERT_EQ(titles(), std::vector<std::string>{"UPUTSTVO"});
  std::vector<std::string> lines;
  std::string text = dialogs->last("messagebox").text;
  // Splits the help text at each CR LF and pushes the rest after the last break, so 23 lines means
  // 22 breaks.
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos; text.erase(0, at + 2)) lines.push_back(text.substr(0, at));
  lines.push_back(text);
  ASSERT_EQ(lines.size(), 23u);
  EXPECT_EQ(lines[0], "(Esc) = Izlaz iz pregleda teksta");
  EXPECT_EQ(lines[14], " Ctrl+Page Down = nNa desnu marginu");
  EXPECT_EQ(lines[21], "ZELK Beograd");
  // The version is the program file's modification date, written as year-month-day.
  EXPECT_EQ(lines[22], "verzija: 2001-03-30");
  // Other keys are the text's own.
  dialogs->clear();
  // None of these keys raises a dialog.
  for (int key : {int{'a'}, ui::kKeyEnter, ui::kKeyF1, ui::kKeyF1 + 11}) StampajGa("C:\\IZVESTAJ.PRN", key, nullptr);
  EXPECT_TRUE(dialogs->records().empty());
}

// --- STAMPA_1 ----------------------------------------------------------------

struct ChoiceCase {
  const char* label;
  std::vector<Button> picks;
  bool portReady;
  bool result;
  std::string STAMPA;
  std::vector<std::string> boxes;  // message boxes between the alerts
  int alerts;
};

class Stampa1 : public TextViewer, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(Stampa1, AsksUntilAChoiceOrTheCloseBox) {
  const ChoiceCase& c = GetParam();
  if (!c.portReady) portNotReady();
  // Each pick answers one showing of the alert, so the number of picks is the number of times it
  // must appear.
  for (Button b : c.picks) choose({b});
  // STAMPA starts as DA. Pregled or the close box leaves it NE, and a Stampa with the port ready
  // keeps DA.
  setPublic("STAMPA", "DA");
  EXPECT_EQ(STAMPA_1(), c.result);
  EXPECT_EQ(getPublic("STAMPA"), c.STAMPA);
  EXPECT_EQ(titles(), c.boxes);
  const auto alerts = titles("window");
  EXPECT_EQ(alerts, std::vector<std::string>(c.alerts, "PREGLED ILI STAMPA"));
}

// Stampa with the port not ready shows STOP and asks again. Uputstvo shows its help and asks again
// any number of times. The close box makes STAMPA_1 return false.
INSTANTIATE_TEST_SUITE_P(
    Cases, Stampa1,
    ::testing::Values(ChoiceCase{"Pregled", {kPregled}, true, true, "NE", {}, 1},
                      ChoiceCase{"StampaReady", {kStampa}, true, true, "DA", {}, 1},
                      ChoiceCase{"StampaNotReadyAsksAgain", {kStampa, kPregled}, false, true, "NE", {"STOP"}, 2},
                      ChoiceCase{"Closed", {kClose}, true, false, "NE", {}, 1},
                      ChoiceCase{"UputstvoAnyNumberOfTimes",
                                 {kUputstvo, kUputstvo, kUputstvo, kStampa},
                                 true,
                                 true,
                                 "DA",
                                 {"Uputstvo", "Uputstvo", "Uputstvo"},
                                 4},
                      ChoiceCase{"UputstvoThenClosed", {kUputstvo, kClose}, true, false, "NE", {"Uputstvo"}, 2}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(TextViewer, Stampa1AlertAndHelp) {
  // With the third argument 0, STAMPA_1 returns true and sets STAMPA to NE without showing
  // anything.
  EXPECT_TRUE(STAMPA_1(std::nullopt, std::nullopt, 0.0)) << "akcija 0 asks nothing";
  EXPECT_EQ(getPublic("STAMPA"), "NE");
  EXPECT_TRUE(dialogs->records().empty());

  choose({kUputstvo, kPregled});
  STAMPA_1("NASLOV", "PITANJE");
  const auto& w = dialogs->last("window");
  EXPECT_EQ(w.title, "NASLOV");
  ASSERT_EQ(w.painted.size(), 1u);
  EXPECT_EQ(w.painted[0].text, "PITANJE");
  std::vector<std::string> captions;
  for (const auto& e : w.layout.elements) {
    if (e.kind == ui::ElementSpec::Kind::Button) captions.push_back(e.caption);
    if (e.kind == ui::ElementSpec::Kind::Icon) EXPECT_EQ(e.resource, ui::kIconPrinter);
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"Pregled", "Stampa", "Uputstvo"}));
  const std::string help = dialogs->last("messagebox").text;
  EXPECT_TRUE(help.starts_with("Pregled\r\npregled na monitoru iz NOTEPAD.EXE programa i stampa iz Windowsa\r\n"));
  EXPECT_TRUE(help.ends_with("\r\nosim ako se ne aktiviraju kao LPT printeri iz DOSprint programa."));
}

// --- UPUTSTVO and D_stampa ------------------------------------------------------

TEST_F(TextViewer, UputstvoViewsThroughListajOrPrints) {
  // The first viewer is the recording script, so its .args file shows what was opened.
  setenv("ZELK_NOTEPAD", drive.host("viewer.sh").c_str(), 1);
  choose({kPregled});
  UPUTSTVO("POMOC", "C:\\IZVESTAJ.PRN");
  // Shown through the editor's UTF-8 viewing copy of the Windows-1252 text.
  EXPECT_TRUE(drive.read("viewer.sh.args").ends_with("/IZVESTAJ.PRN\n"));
  EXPECT_EQ(printed(), "<nothing>");

  choose({kStampa});
  UPUTSTVO("POMOC", "C:\\IZVESTAJ.PRN");
  EXPECT_EQ(printed(), kReport);

  // Printing a missing file shows Nema dokumenta with the path and prints nothing.
  choose({kStampa});
  UPUTSTVO("POMOC", "C:\\NEMA.TXT");
  EXPECT_EQ(dialogs->last("messagebox").title, "Nema dokumenta");
  EXPECT_EQ(dialogs->last("messagebox").text, "C:\\NEMA.TXT");

  dialogs->clear();
  // The close box neither views nor prints, so the port still holds only the earlier print.
  choose({kClose});
  UPUTSTVO("POMOC", "C:\\IZVESTAJ.PRN");
  EXPECT_TRUE(titles().empty());
  EXPECT_EQ(printed(), kReport);
}

TEST_F(TextViewer, DStampaNamesTheDocumentAndChecksTheFile) {
  setPublic("NAZIV_DOKUMENTA", "FAKTURA");
  setPublic("BRJ0_", "12");
  choose({kStampa});  // "Prekid", the second button
  // The alert's title is Printer followed by the second argument. Its painted line joins
  // NAZIV_DOKUMENTA and BRJ0_ with a space.
  D_stampa("C:\\IZVESTAJ.PRN", "EPSON");
  EXPECT_EQ(dialogs->last("window").title, "Printer EPSON");
  EXPECT_EQ(dialogs->last("window").painted.at(0).text, "FAKTURA 12");
  // Choosing Prekid prints nothing.
  EXPECT_EQ(printed(), "<nothing>");

  // A field of that name in the current table wins over the public value.
  drive.write("DOK.DBF", zelk_test::dbfFile({{"BRJ0_", 'N', 6}}, {"   345"}));
  ASSERT_TRUE(dbf::use("C:\\DOK.DBF"));
  choose({kPregled});  // "Stampa", the first
  D_stampa("C:\\IZVESTAJ.PRN", "EPSON");
  EXPECT_EQ(dialogs->last("window").painted.at(0).text, "FAKTURA 345");
  EXPECT_EQ(printed(), kReport);

  dialogs->clear();
  choose({kPregled});
  // A missing file is reported in a box, and the port keeps only the earlier print.
  D_stampa("C:\\NEMA.PRN", "EPSON");
  EXPECT_EQ(titles(), std::vector<std::string>{"Nema dokumenta"});
  EXPECT_EQ(printed(), kReport);
}

// --- XLISTAJ, List_EXE -----------------------------------------------------------

struct ListCase {
  const char* label;
  bool listExe;        // PROG\LIST.EXE present
  bool listRuns;       // and a host executable
  bool notepad;
  bool wordpad;
  std::vector<std::string> boxes;
  std::string ran;     // which viewer got the file ("" none)
};

class Xlistaj : public TextViewer, public ::testing::WithParamInterface<ListCase> {};

// The viewers are tried in order: LIST.EXE from the program folder, then the ZELK_NOTEPAD program,
// then ZELK_WORDPAD. Each one that is missing or not runnable adds a STOP box naming it, and the
// first one that runs gets the file.
TEST_P(Xlistaj, TriesTheViewersInOrder) {
  const ListCase& c = GetParam();
  if (c.listExe) {
    if (c.listRuns) writeViewer("PROG/LIST.EXE");
    else drive.write("PROG/LIST.EXE", "MZ");
  }
  if (c.notepad) setenv("ZELK_NOTEPAD", drive.host("viewer.sh").c_str(), 1);
  if (c.wordpad) {
    writeViewer("wordpad.sh");
    setenv("ZELK_WORDPAD", drive.host("wordpad.sh").c_str(), 1);
  }
  // The folder on disk is mixed case while the path given is lower case. The viewer must still
  // receive the host path of the existing file.
  drive.write("Izvestaji/rep.txt", "r");
  EXPECT_EQ(XLISTAJ("c:\\izvestaji\\rep.txt"), 0);
  EXPECT_EQ(titles(), c.boxes);
  for (const auto& r : dialogs->records()) {
    EXPECT_EQ(r.request.icon, ui::kIconStop);
    EXPECT_TRUE(r.text.starts_with("Ne postoji program za pregled tekst dokumenta:\r\n"));
  }
  const std::map<std::string, std::string> args = {
      {"list", "PROG/LIST.EXE.args"}, {"notepad", "viewer.sh.args"}, {"wordpad", "wordpad.sh.args"}};
  // Only the viewer that ran may have written its .args file; the others must have left none.
  for (const auto& [viewer, file] : args) {
    if (viewer == c.ran)
      EXPECT_EQ(drive.read(file), drive.host("Izvestaji/rep.txt").string() + "\n") << "the upper-cased path finds the file";
    else
      EXPECT_FALSE(fs::exists(drive.host(file))) << viewer;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Xlistaj,
    ::testing::Values(
        ListCase{"ListExe", true, true, true, true, {}, "list"},
        ListCase{"NotepadWhenListIsMissing", false, false, true, false, {"PROGRAM list.exe"}, "notepad"},
        ListCase{"NotepadWhenListIsNoHostProgram", true, false, true, false, {"PROGRAM list.exe"}, "notepad"},
        ListCase{"WordpadWhenBothAreMissing", false, false, false, true, {"PROGRAM list.exe", "PROGRAM notepad.exe"},
                 "wordpad"},
        ListCase{"NoneAtAll",
                 false,
                 false,
                 false,
                 false,
                 {"PROGRAM list.exe", "PROGRAM notepad.exe", "PROGRAM wordpad.exe"},
                 ""}),
    [](const auto& info) { return std::string(info.param.label); });

// Regression: a relative name, upper-cased, reached the viewer as it was and
// named no file on a case-sensitive host.
TEST_F(TextViewer, XlistajFindsARelativeNameUpperCased) {
  setenv("ZELK_NOTEPAD", drive.host("viewer.sh").c_str(), 1);
  drive.write("Izvestaji/rep.txt", "r");
  // The relative name is resolved against this folder and must still reach the mixed-case file on
  // the host.
  ASSERT_EQ(platform::dos::changeFolder("C:\\IZVESTAJI"), 0);
  EXPECT_EQ(XLISTAJ("rep.txt"), 0);
  // This test has no LIST.EXE, so its box comes first and the recording script gets the file.
  EXPECT_EQ(titles(), std::vector<std::string>{"PROGRAM list.exe"});
  EXPECT_EQ(drive.read("viewer.sh.args"), drive.host("Izvestaji/rep.txt").string() + "\n");
}

TEST_F(TextViewer, XlistajNamesAMissingText) {
  setenv("ZELK_NOTEPAD", drive.host("viewer.sh").c_str(), 1);
  EXPECT_EQ(XLISTAJ("c:\\izvestaji\\Mesecni Rep.txt"), 0);
  // The box title lower-cases the file name, while the text gives the whole path upper-cased. No
  // viewer is started.
  ASSERT_EQ(titles(), std::vector<std::string>{"DOKUMENT mesecni rep.txt"});
  EXPECT_EQ(dialogs->last("messagebox").text, "Ne postoji u racunaru tekst dokument:\r\nC:\\IZVESTAJI\\MESECNI REP.TXT");
  EXPECT_EQ(dialogs->last("messagebox").request.icon, ui::kIconInformation);
  EXPECT_FALSE(fs::exists(drive.host("viewer.sh.args")));
}

TEST_F(TextViewer, ListExeCopiesTheViewerIntoTheCurrentFolder) {
  fs::create_directory(drive.host("DATA"));
  ASSERT_EQ(platform::dos::changeFolder("C:\\DATA"), 0);
  // With no LIST.EXE in the program folder, List_EXE returns false and copies nothing.
  EXPECT_FALSE(List_EXE());
  EXPECT_FALSE(fs::exists(drive.host("DATA/LIST.EXE")));
  drive.write("PROG/LIST.EXE", "viewer");
  drive.write("DATA/LIST.EXE", "older viewer");
  // An existing copy in the current folder is overwritten with the one from the program folder.
  EXPECT_TRUE(List_EXE());
  EXPECT_EQ(drive.read("DATA/LIST.EXE"), "viewer");
  // Standing in the program folder, the viewer stays as it is.
  ASSERT_EQ(platform::dos::changeFolder("C:\\PROG"), 0);
  // In the program folder the source and the target are the same file, which keeps its contents.
  EXPECT_TRUE(List_EXE());
  EXPECT_EQ(drive.read("PROG/LIST.EXE"), "viewer");
}

TEST_F(TextViewer, PostojiPoljeComparesTheNameAsFarAsItGoes) {
  // Without an open table, no name is found.
  EXPECT_FALSE(postoji_polje("DB_")) << "no table open";
  drive.write("SERVER.DBF", zelk_test::dbfFile({{"DB_ADRESA_", 'C', 140}, {"DB_FIRMA_", 'C', 2}}, {}));
  ASSERT_TRUE(dbf::use("C:\\SERVER.DBF"));
  // A field matches when its name starts with the given text, case-sensitively. DB_ and the empty
  // string match. DB_FIRMA_X is longer than any field, db_ differs in case, and FIRMA is not at
  // the start.
  for (const auto& [name, found] : std::vector<std::pair<std::string, bool>>{
           {"DB_", true}, {"", true}, {"DB_FIRMA_", true}, {"DB_FIRMA_X", false}, {"db_", false}, {"FIRMA", false}})
    EXPECT_EQ(postoji_polje(name), found) << name;
}

// --- VIDIGA ------------------------------------------------------------------------

// The viewer's text area in a window record.
const ui::ElementSpec& textArea(const ui::DialogRecord& r) {
  // Returns the first edit element of the layout. It throws when there is none, so the test fails.
  for (const auto& e : r.layout.elements)
    if (e.kind == ui::ElementSpec::Kind::Edit) return e;
  throw std::logic_error("no text area");
}

TEST_F(TextViewer, VidigaCoversTheDesktopWithTheReadOnlyText) {
  // Esc typed into the viewer ends it.
  dialogs->queueKeyOn(ui::kKeyEsc);
  EXPECT_EQ(VIDIGA("C:\\IZVESTAJ.PRN", "MESECNI"), 0);
  const auto& w = dialogs->last("window");
  EXPECT_EQ(w.title, "MESECNI");
  EXPECT_EQ(w.layout.position.x, 0);
  EXPECT_EQ(w.layout.position.y, 0);
  EXPECT_EQ(w.layout.size.width, dialogs->desktop.width);
  EXPECT_EQ(w.layout.size.height, dialogs->desktop.height);
  EXPECT_TRUE(w.layout.systemMenu) << "the close box";
  EXPECT_FALSE(w.layout.minimizeButton || w.layout.maximizeButton);
  // The client area is the desktop minus the scripted frame. The panel fills it, and the text sits
  // 4 pixels in from each side and runs from 32 pixels down to the bottom.
  const ui::Size client{dialogs->desktop.width - dialogs->frame.width, dialogs->desktop.height - dialogs->frame.height};
  const auto& panel = w.layout.elements.at(0);
  EXPECT_EQ(panel.kind, ui::ElementSpec::Kind::Panel);
  EXPECT_EQ(panel.size.width, client.width);
  EXPECT_EQ(panel.size.height, client.height);
  const auto& t = textArea(w);
  EXPECT_EQ(t.container, 0);
  EXPECT_EQ(t.position.x, 4);
  EXPECT_EQ(t.position.y, 32);
  EXPECT_EQ(t.size.width, client.width - 8);
  EXPECT_EQ(t.size.height, client.height - 32);
  EXPECT_TRUE(t.readOnly);
  EXPECT_FALSE(t.wordWrap);
  // 0xFAFAC8 is RGB 250, 250, 200, the colour the Qt test reads back.
  EXPECT_EQ(t.backgroundRgb, 0xFAFAC8);
  EXPECT_EQ(t.caption, kReport) << "the whole file, its bytes as they are";
  EXPECT_EQ(dialogs->kinds().back(), "focus");
}

TEST_F(TextViewer, VidigaKeysGoToStampajGaAndTheFileStaysAsItWas) {
  // Typing, F10 and Yes prints, then the close box.
  dialogs->queueKeyOn('x', 1);
  // F10 reaches StampajGa, whose question the queued Yes answers. The close request then ends the
  // viewer.
  dialogs->queueKeyOn(ui::kKeyF10, 1);
  dialogs->queueAnswer(ui::kAnswerYes);
  dialogs->queueCloseRequest();
  VIDIGA("C:\\IZVESTAJ.PRN");
  EXPECT_EQ(titles(), std::vector<std::string>{"STAMPA"});
  EXPECT_EQ(printed(), kReport);
  // Printing leaves the viewed file's bytes unchanged.
  EXPECT_EQ(drive.read("IZVESTAJ.PRN"), kReport);
}

TEST_F(TextViewer, VidigaDefaultsAndAMissingFile) {
  dialogs->queueCloseRequest();
  // With no arguments the title is PREGLED and the file is IZLAZ.PRN. A missing file shows an
  // empty text instead of an error.
  VIDIGA();
  EXPECT_EQ(dialogs->last("window").title, "PREGLED");
  EXPECT_EQ(textArea(dialogs->last("window")).caption, "") << "IZLAZ.PRN is not there";
  drive.write("IZLAZ.PRN", "izlaz");
  dialogs->queueCloseRequest();
  // An empty name falls back to IZLAZ.PRN, as no argument does.
  VIDIGA("", "");
  EXPECT_EQ(textArea(dialogs->last("window")).caption, "izlaz");
}

}  // namespace
