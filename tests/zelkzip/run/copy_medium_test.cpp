/*
 * Checks copying an archive container to an external drive, through three functions. slovo_drajva
 * takes the drive letter from DRAJV.ZEL. C_kopiraj asks the operator through scripted dialogs and
 * then copies. FILECOPY does the copy itself. SetUp builds the C: folders on a temporary drive and
 * points the program's host path into it, and drive.map makes D: resolve to the usb folder. The
 * fixture keeps the container's bytes so each copy can be compared whole, and TearDown clears the
 * host path so it does not outlive the temporary drive.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>

#include <functional>

#include "tests/support/temp_drive.h"
#include "XBTBase1.h"
#include "platform/dos/current_dir.h"
#include "platform/files/file_services.h"
#include "platform/ui/scripted_backend.h"
#include "run/copy_medium.h"

namespace fs = std::filesystem;
namespace ui = platform::ui;

namespace {

class CopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(drive / "ZELK" / "DBF");
    fs::create_directories(drive / "ZELK-ARHIVA");
    fs::create_directories(drive / "usb");
    // The program folder is set at ZELK\ZELKZIP, beside DBF, where the drive-letter file is read
    // and created.
    platform::dos::setProgramHostPathForTesting((drive / "ZELK" / "ZELKZIP").string());
    std::string bytes;
    // 300000 bytes of a repeating pattern, i * 7 wrapped to a char (0, 7, 14, ...); this is large
    // enough to pass the 64 KiB file-size limit set in the partial-copy test.
    for (int i = 0; i < 300000; ++i) bytes += static_cast<char>(i * 7);
    // The name keeps the blanks and brackets of a real container name, so a copy must carry them
    // over as they are; kContainer names the same file by its DOS path.
    std::ofstream(drive / "ZELK-ARHIVA" / "01-2001 (2004-03-15) .ZIP", std::ios::binary) << bytes;
    container = bytes;
  }
  void TearDown() override { platform::dos::setProgramHostPathForTesting(""); }

  // Binary mode writes the content exactly as given, so CR LF and high bytes reach the file
  // untranslated.
  void drajvZel(const std::string& content) {
    std::ofstream(drive / "ZELK" / "DBF" / "DRAJV.ZEL", std::ios::binary) << content;
  }
  // Names of every entry in folder, used to prove that a copy left no temporary or partial file
  // beside the target.
  std::vector<std::string> leftovers(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    return names;
  }

  testsupport::TempDrive drive;
  std::string container;
  const std::string kContainer = "C:\\ZELK-ARHIVA\\01-2001 (2004-03-15) .ZIP";
};

}  // namespace

// One drive-letter file content and the letter expected from it; name becomes the generated test's
// name.
struct LetterCase {
  const char* name;
  std::string content;
  std::string letter;
};

class DriveLetterFile : public CopyTest, public ::testing::WithParamInterface<LetterCase> {};

TEST_P(DriveLetterFile, NamesTheFirstUpperCaseLetter) {
  drajvZel(GetParam().content);
  EXPECT_EQ(slovo_drajva(), GetParam().letter);
}

// Only an upper-case ASCII letter counts: lower case, digits, blanks and high bytes are passed
// over. Content without such a letter, the empty file included, gives the default D.
INSTANTIATE_TEST_SUITE_P(Contents, DriveLetterFile,
                         ::testing::Values(LetterCase{"asCreated", "\r\nD", "D"}, LetterCase{"lowerCaseOnly", "e", "D"},
                                           LetterCase{"digitOnly", "1", "D"}, LetterCase{"empty", "", "D"},
                                           LetterCase{"blanksBeforeLetter", "  F:\\", "F"},
                                           LetterCase{"lowerThenUpper", "xG", "G"}, LetterCase{"single", "A", "A"},
                                           LetterCase{"highBytesIgnored", "\xC8\x8A" "E", "E"}),
                         [](const auto& info) { return std::string(info.param.name); });

// DRAJV.ZEL as a FIFO hung the run; as a huge sparse file it was read whole
// into memory ("nema dovoljno memorije"); as a dangling symlink it created
// the link's target. Each now gives D, reading only what the letter needs.
TEST_F(CopyTest, AHostileDriveLetterFileGivesALetterWithoutHangingOrFollowing) {
  const fs::path file = drive / "ZELK" / "DBF" / "DRAJV.ZEL";
  const fs::path target = drive / "elsewhere.txt";
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string letter;
  };
  // D is the default for the FIFO and the link, while the sparse file still yields its G, so the
  // letter is found past 40 GB of hole.
  const std::vector<Case> cases = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "D"},
      // 40 GB of hole, then the letter.
      {"a sparse file of 40 GB", [&] {
         // A blank first byte and then a 40 GB hole; ios::in keeps the third open from truncating,
         // and ate puts the G after the 40 000 000 000 bytes.
         std::ofstream(file, std::ios::binary) << " ";
         fs::resize_file(file, 40'000'000'000ull);
         std::ofstream(file, std::ios::binary | std::ios::in | std::ios::ate) << "G";
       }, "G"},
      {"a dangling symlink", [&] { fs::create_symlink(target, file); }, "D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the previous case's file, FIFO or link, so mkfifo and create_symlink do not fail on
    // an existing name.
    fs::remove(file);
    c.make();
    EXPECT_EQ(slovo_drajva(), c.letter);
    // The link's target must still be absent after every case, so nothing was created through the
    // link.
    EXPECT_FALSE(fs::exists(target));
  }
  fs::remove(file);
}

// With no file at all the letter is D, and the file is written holding CR LF then D, the same
// content the asCreated case reads back as D.
TEST_F(CopyTest, AMissingDriveLetterFileIsCreatedWithD) {
  EXPECT_EQ(slovo_drajva(), "D");
  EXPECT_EQ(platform::files::readWhole("C:\\ZELK\\DBF\\DRAJV.ZEL"), "\r\nD");
}

TEST_F(CopyTest, YesCopiesTheContainerToTheDriveRoot) {
  drive.map('D', drive / "usb");
  ui::ScopedScriptedDialogs script;
  script->queueAnswer(ui::kAnswerYes);
  EXPECT_EQ(C_kopiraj(kContainer), 0);
  // One Yes answer lets the whole copy run: the question, the progress window opened and closed,
  // the focus handed back, and the closing notice.
  EXPECT_EQ(script->kinds(), (std::vector<std::string>{"messagebox", "window", "close", "focus", "messagebox"}));
  const auto& ask = script->records()[0];
  EXPECT_EQ(ask.title, "Kopiranje na drajv: D");
  EXPECT_EQ(ask.text, "Kopiranje arhive\r\narhivskog ZIP fajl-paketa:\r\n" + kContainer + "\r\nna drajv D\r\n");
  EXPECT_EQ(ask.request.defaultButton, ui::kDefaultButton2);
  EXPECT_EQ(script->records()[1].title, "KOPIRA SE na drajv D");
  EXPECT_EQ(script->records()[1].text, kContainer);
  EXPECT_EQ(script->records()[4].text, "ARHIVA KOPIRANA NA EXTERNI MEDIUM");
  EXPECT_EQ(script->records()[4].title, "Kopiranje na drajv: D");
  // The copy lands in D's root under the container's file name alone, with its bytes unchanged,
  // and nothing else remains there.
  EXPECT_EQ(platform::files::readWhole("D:\\01-2001 (2004-03-15) .ZIP"), container);
  EXPECT_EQ(leftovers(drive / "usb").size(), 1u);
}

// No answer is queued, so the question does not get Yes; only that question is recorded and
// nothing is written to D.
TEST_F(CopyTest, NoCopiesNothing) {
  drive.map('D', drive / "usb");
  ui::ScopedScriptedDialogs script;
  EXPECT_EQ(C_kopiraj(kContainer), 0);
  EXPECT_EQ(script->records().size(), 1u);
  EXPECT_TRUE(leftovers(drive / "usb").empty());
}

TEST_F(CopyTest, ADriveThatIsNotReadyIsReported) {
  // Q is read as the letter but has no mapping, so the drive cannot be reached and the last notice
  // carries Q in its title.
  drajvZel("Q");  // never mapped
  ui::ScopedScriptedDialogs script;
  script->queueAnswer(ui::kAnswerYes);
  C_kopiraj(kContainer);
  EXPECT_EQ(script->records().back().text, "Drajv nije u redu - kopiranje nije moguce");
  EXPECT_EQ(script->records().back().title, "Kopiranje na drajv: Q");
}

// A container that does not exist gives the same drive-not-ready notice as an unreachable drive,
// and D stays empty.
TEST_F(CopyTest, AMissingContainerIsReported) {
  drive.map('D', drive / "usb");
  ui::ScopedScriptedDialogs script;
  script->queueAnswer(ui::kAnswerYes);
  C_kopiraj("C:\\ZELK-ARHIVA\\NEMA.ZIP");
  EXPECT_EQ(script->records().back().text, "Drajv nije u redu - kopiranje nije moguce");
  EXPECT_TRUE(leftovers(drive / "usb").empty());
}

// Only the first 100 of the 120 characters become the target's name on D.
TEST_F(CopyTest, ALongContainerNameIsCutTo100Characters) {
  drive.map('D', drive / "usb");
  const std::string longName(120, 'N');
  std::ofstream(drive / "ZELK-ARHIVA" / longName) << "x";
  ui::ScopedScriptedDialogs script;
  script->queueAnswer(ui::kAnswerYes);
  C_kopiraj("C:\\ZELK-ARHIVA\\" + longName);
  EXPECT_TRUE(fs::exists(drive / "usb" / longName.substr(0, 100)));
}

TEST_F(CopyTest, FilecopyNeverLeavesAPartialFileUnderTheTargetName) {
  drive.map('D', drive / "usb");
  // A full medium: writes beyond 64 KiB fail.
  std::signal(SIGXFSZ, SIG_IGN);
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the test
  // process; the old limit is restored right after the one FILECOPY call.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 64 * 1024;
  setrlimit(RLIMIT_FSIZE, &small);
  const int full = FILECOPY(kContainer.c_str(), "D:\\ARH.ZIP");
  setrlimit(RLIMIT_FSIZE, &old);
  // 0 reports the failure, and the empty folder shows that the partly written data is under no
  // name at all.
  EXPECT_EQ(full, 0);
  EXPECT_TRUE(leftovers(drive / "usb").empty());

  // A target name that cannot be replaced keeps what it held.
  fs::create_directories(drive / "usb" / "ARH.ZIP");
  // A folder named ARH.ZIP cannot be replaced; FILECOPY gives 0, and the folder is the only entry,
  // so nothing written for the copy stays beside it.
  EXPECT_EQ(FILECOPY(kContainer.c_str(), "D:\\ARH.ZIP"), 0);
  EXPECT_TRUE(fs::is_directory(drive / "usb" / "ARH.ZIP"));
  EXPECT_EQ(leftovers(drive / "usb").size(), 1u);

  // A missing target folder and a null source both give 0.
  EXPECT_EQ(FILECOPY(kContainer.c_str(), "D:\\NEMA\\ARH.ZIP"), 0);  // no such folder
  EXPECT_EQ(FILECOPY(nullptr, "D:\\X"), 0);
}

TEST_F(CopyTest, FilecopyReplacesAnOlderCopyWithAnIdenticalOne) {
  drive.map('D', drive / "usb");
  std::ofstream(drive / "usb" / "ARH.ZIP") << "old";
  // A positive result marks success; the lower-case target name reaches the existing ARH.ZIP,
  // which is replaced rather than joined by a second file.
  EXPECT_GT(FILECOPY(kContainer.c_str(), "d:\\arh.zip"), 0);
  EXPECT_EQ(platform::files::readWhole("D:\\ARH.ZIP"), container);
  EXPECT_EQ(leftovers(drive / "usb"), (std::vector<std::string>{"ARH.ZIP"}));
}
