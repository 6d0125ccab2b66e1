// XCGALERIJA driven end to end in terminal mode from a program folder of
// its own: each routine's window printed, the operator's line typed, the
// result printed last.
#include <gtest/gtest.h>

#include "support/program_run.h"
#include "tests/support/temp_drive.h"

namespace fs = std::filesystem;

namespace {

// Each run starts XCGALERIJA from the program folder laid out in SetUp, with drive C mapped to the
// temporary drive and answers supplied as the operator's typed lines.
class Galerija : public ::testing::Test {
 protected:
  void SetUp() override { e2e::layOutProgramFolder(program); }
  e2e::RunResult run(const std::vector<std::string>& args, const std::string& answers = "") {
    return e2e::runProgram(program, "XCGALERIJA", args, program, {{"ZELK_DRIVE_C", drive.root().string()}}, answers);
  }
  // The size check keeps the unsigned offset from wrapping when the output is shorter than tail.
  static bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  }
  testsupport::TempDrive drive{"e2e"};
  fs::path program = drive / "ZELK";
};

struct AlertCase {
  const char* name;
  std::string answers;
  std::string result;
};
// Each case runs against the AlertBox below, which has two buttons. "2" picks the second button,
// an empty line picks the focused first one, and "esc", "0" and end of input all give 0. "7" and
// "x" are passed over until "1" is read.
const AlertCase kAlertAnswers[] = {
    {"NumberPicksThatButton", "2\n", "REZULTAT: 2\n"},
    {"EnterPicksTheFocusedFirst", "\n", "REZULTAT: 1\n"},
    {"EscGivesZero", "esc\n", "REZULTAT: 0\n"},
    {"ZeroGivesZero", "0\n", "REZULTAT: 0\n"},
    {"EndOfInputGivesZero", "", "REZULTAT: 0\n"},
    {"NonsenseAsksAgain", "7\nx\n1\n", "REZULTAT: 1\n"},
};
class GalerijaAlert : public Galerija, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(GalerijaAlert, PrintsTheTextOffersTheButtonsAndTheResult) {
  // A ";" in the text argument breaks it into two printed lines; the last argument becomes the
  // window title.
  const auto r = run({"AlertBox", "Prvi red;Drugi red", "~Da", "~Ne", "100", "PITANJE"}, GetParam().answers);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("=== PITANJE ===\nPrvi red\nDrugi red\n[1] Da  [2] Ne  [0] Esc > "), std::string::npos)
      << r.output;
  EXPECT_TRUE(endsWith(r.output, "--- PITANJE ---\n" + GetParam().result)) << r.output;
}
INSTANTIATE_TEST_SUITE_P(Answers, GalerijaAlert, ::testing::ValuesIn(kAlertAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Galerija, NoticesEndWithEnter) {
  // ";;" yields an empty printed line between "b" and "c". The notice offers only Enter and Esc,
  // and Enter ends it with 0.
  auto r = run({"TablaTexta", "-", "-", "a;b;;c"}, "\n");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("===  OBAVEZNO PROCITAJ ===\nPAZNJA\na\nb\n\nc\n[1] Enter  [0] Esc > "), std::string::npos)
      << r.output;
  EXPECT_TRUE(endsWith(r.output, "REZULTAT: 0\n")) << r.output;

  // Each text argument prints as its own line, and the empty ones as empty lines.
  r = run({"c_natpis", "Prvi", "Drugi", "", "", "Peti"}, "\n");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("===  STOP ===\nPrvi\nDrugi\n\n\nPeti\n"), std::string::npos) << r.output;
  EXPECT_TRUE(endsWith(r.output, "REZULTAT: 0\n")) << r.output;
}

TEST_F(Galerija, InformationAndItsLines) {
  // X_info1 returns its text without a window, so no answers are given; the start parameter is
  // repeated after "Startni parametri".
  auto r = run({"X_info1", "GODINA=2004"});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("REZULTAT: EXE fajl programa: XCGALERIJA\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\nDataBase: C:\\ZELK\\FIRME\\FIRMA-01\\2001\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\nStartni parametri: GODINA=2004\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\nTip programa: TXT/GUI windows 32-bitni mod\n"), std::string::npos) << r.output;

  // The window: its texts, then OK, the only way out, even at the end of
  // input.
  r = run({"X_info"}, "");
  // With no input at all, X_info still ends through OK, and its result prints as NIL.
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("=== PODACI O STARTOVANOM PROGRAMU: XCGALERIJA ===\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Startni parametri: nema parametra\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("[1] OK  [Enter] > "), std::string::npos) << r.output;
  EXPECT_TRUE(endsWith(r.output, "REZULTAT: NIL\n")) << r.output;
}

TEST_F(Galerija, ComputationsAndUnknownRoutines) {
  // Centering a 500 by 380 box on 1024 by 768 gives (1024-500)/2 = 262 and (768-380)/2 = 194.
  auto r = run({"Center_Pos", "500", "380", "1024", "768"});
  EXPECT_EQ(r.output, "REZULTAT: {262, 194}\n");
  r = run({"gde_tip"});
  EXPECT_EQ(r.output, "REZULTAT: TXT/GUI windows 32-bitni mod\n") << "names ignore case";
  r = run({"O_programu"}, "\n");
  EXPECT_NE(r.output.find("=== O PROGRAMU ===\nXCGALERIJA\nVerzija programa: "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\nZELK Systems Software\n"), std::string::npos) << r.output;
  // An unknown routine ends with status 2 and names it; a run with no arguments also ends with 2
  // and prints a usage text.
  r = run({"Nepostojeca"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("nepoznata rutina Nepostojeca"), std::string::npos) << r.output;
  r = run({});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("AlertBox cText"), std::string::npos) << r.output;
}

}  // namespace

namespace {

// The viewer in the terminal: its text shown, F10 and Yes print the report's
// bytes to the file standing for LPT1, Esc ends it; then a print paths'
// failures as the operator reads them.
TEST_F(Galerija, ViewerPrintsTheReportByteForByte) {
  // The report contains non-ASCII bytes, CR LF line ends, a line of 120 dashes and a form feed.
  // The terminal prints it re-encoded, while the file standing for LPT1 must receive every byte
  // unchanged.
  const std::string report = "RACUN \x8A\x9A\x8E\x9E \x80\r\n" + std::string(120, '-') + "\r\n\x0C";
  drive.write("ZELK/RACUN.PRN", report);
  const fs::path lpt = drive / "lpt1.out";
  // "f10" asks to print, "d" answers Yes to the STAMPA question, and "0" ends the viewer with
  // result 0.
  const auto r = e2e::runProgram(program, "XCGALERIJA", {"VIDIGA", "RACUN.PRN", "RACUN"}, program,
                                 {{"ZELK_DRIVE_C", drive.root().string()}, {"ZELK_LPT1", lpt.string()}}, "f10\nd\n0\n");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("=== RACUN ===\nRACUN \xC5\xA0\xC5\xA1\xC5\xBD\xC5\xBE \xE2\x82\xAC\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("=== STAMPA === [pitanje]"), std::string::npos) << r.output;
  EXPECT_TRUE(endsWith(r.output, "--- RACUN ---\nREZULTAT: 0\n")) << r.output;
  EXPECT_EQ(e2e::readFile(lpt), report);

  // ZELK_LPT1 names a path inside the missing folder NEMA, so the print cannot be written and a
  // STOP box reports the printer as not ready.
  const auto down = e2e::runProgram(program, "XCGALERIJA", {"StampajGa", "RACUN.PRN", "F10"}, program,
                                    {{"ZELK_DRIVE_C", drive.root().string()}, {"ZELK_LPT1", (drive / "NEMA" / "lpt").string()}},
                                    "d\n\n");
  EXPECT_NE(down.output.find("=== STOP === [stop]\nPRINTER NIJE U REDU\n"), std::string::npos) << down.output;
}

}  // namespace
