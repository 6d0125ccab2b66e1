/*
 * Checks how programs are started. A command line is split into arguments, and runAndWait runs the
 * host program set for NOTEPAD.EXE, either ZELK_NOTEPAD or else EDITOR. It hands over DOS paths as
 * host paths, waits for the program and returns its exit status. The fake editor writes what it
 * received beside itself, at the drive root, so the tests read it back as C:\args.txt.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "tests/support/temp_drive.h"
#include "platform/files/file_services.h"
#include "platform/process/run_program.h"

namespace fs = std::filesystem;
using namespace platform::process;

// Quotes group blanks, and "" becomes an empty argument. A line of blanks alone gives no
// arguments.
TEST(SplitCommandLine, BlanksSeparateAndQuotesGroup) {
  EXPECT_EQ(splitCommandLine("NOTEPAD.EXE C:\\A.TXT"), (std::vector<std::string>{"NOTEPAD.EXE", "C:\\A.TXT"}));
  EXPECT_EQ(splitCommandLine("  a   \"b c\" \"\" d"), (std::vector<std::string>{"a", "b c", "", "d"}));
  EXPECT_TRUE(splitCommandLine("   ").empty());
}

class NotepadTest : public ::testing::Test {
 protected:
  // The script exits with 3 so the tests can tell that the status came from it. VISUAL and EDITOR
  // are cleared so that only ZELK_NOTEPAD selects the editor. The file name holds blanks,
  // parentheses and a blank before the dot.
  void SetUp() override {
    script = drive / "fake-editor.sh";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\nexit 3\n";
    ::chmod(script.c_str(), 0755);
    setenv("ZELK_NOTEPAD", script.c_str(), 1);
    unsetenv("VISUAL");
    unsetenv("EDITOR");
    fs::create_directories(drive / "ARH");
    std::ofstream(drive / "ARH" / "01-2001 (2004-03-15) .TXT") << "r";
  }
  void TearDown() override { unsetenv("ZELK_NOTEPAD"); }
  testsupport::TempDrive drive;
  fs::path script;
};

// The script prints one argument per line, so a single line shows that the name arrived whole and
// was not split by a shell. Lower-case arh still reaches the ARH folder.
TEST_F(NotepadTest, HandsDosPathsOverAsHostPathsWithoutAShell) {
  const std::string report = "C:\\arh\\01-2001 (2004-03-15) .TXT";
  EXPECT_EQ(runAndWait("NOTEPAD.EXE", {report}), 3);  // waits and returns the exit status
  auto args = platform::files::readWhole("C:\\args.txt");
  ASSERT_TRUE(args.has_value());
  EXPECT_EQ(*args, (drive / "ARH" / "01-2001 (2004-03-15) .TXT").string() + "\n");
}

// Everything after the program name is taken as one name, blanks included.
TEST_F(NotepadTest, TakesTheWholeCommandLineAsOneFileName) {
  EXPECT_EQ(runAndWait("NOTEPAD.EXE C:\\arh\\01-2001 (2004-03-15) .TXT"), 3);
  EXPECT_EQ(platform::files::readWhole("C:\\args.txt"),
            (drive / "ARH" / "01-2001 (2004-03-15) .TXT").string() + "\n");
}

// With neither variable set, and for an unknown program, runAndWait returns -1.
TEST_F(NotepadTest, TheTerminalEditorServesWithoutADisplay) {
  unsetenv("ZELK_NOTEPAD");
  setenv("EDITOR", script.c_str(), 1);
  EXPECT_EQ(runAndWait("notepad.exe C:\\X.TXT"), 3);
  unsetenv("EDITOR");
  EXPECT_EQ(runAndWait("NOTEPAD.EXE C:\\X.TXT"), -1);  // nothing to run it with
  EXPECT_EQ(runAndWait("UNKNOWN.EXE"), -1);
}

// Regression: the report (Windows-1252) reached a UTF-8 editor as it was, and
// Š, Ž, š in its names showed as replacement boxes or the editor refused it.
TEST_F(NotepadTest, AWindows1252FileReachesTheEditorAsAUtf8CopyThatGoesAfterwards) {
  // This script records the name it was given and the contents of that file.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/name.txt\"\n"
                           "cat \"$1\" > \"$(dirname \"$0\")/seen.txt\"\n";
  const std::string report = "FIRMA-\x8A\x8E \x9A\r\n";
  std::ofstream(drive / "ARH" / "01-2001 (2004-03-15) .TXT", std::ios::binary) << report;
  EXPECT_EQ(runAndWait("NOTEPAD.EXE C:\\arh\\01-2001 (2004-03-15) .TXT"), 0);
  EXPECT_EQ(platform::files::readWhole("C:\\seen.txt"), std::string("FIRMA-\xC5\xA0\xC5\xBD \xC5\xA1\r\n"));
  const auto name = platform::files::readWhole("C:\\name.txt");
  ASSERT_TRUE(name.has_value());
  EXPECT_EQ(fs::path(*name).filename(), "01-2001 (2004-03-15) .TXT");
  // The editor gets a copy in another folder, which must be gone once runAndWait returns, while
  // the report keeps its own bytes.
  EXPECT_NE(fs::path(*name).parent_path(), drive / "ARH");
  EXPECT_FALSE(fs::exists(fs::path(*name).parent_path())) << "the copy outlived the editor";
  EXPECT_EQ(platform::files::readWhole("C:\\arh\\01-2001 (2004-03-15) .TXT"), report) << "the report itself changed";
}
