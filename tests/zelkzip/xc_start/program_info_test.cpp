// Program information for a program standing in a folder of the test's own
// (C:\PROG\ZELKZIP), on the scripted backend.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "platform/dos/current_dir.h"
#include "platform/runtime/public_vars.h"
#include "platform/ui/scripted_backend.h"
#include "tests/support/program_stop.h"
#include "tests/support/temp_drive.h"
#include "xc_lib/xc_autor/about_window.h"
#include "xc_lib/xc_start/data_location.h"
#include "xc_lib/xc_start/program_info.h"

namespace fs = std::filesystem;
namespace ui = platform::ui;

namespace {

// Each test starts with C:\PROG\ZELKZIP as a plain file dated 2001-03-30, no publics, and a
// scripted dialog backend for the test's duration.
class ProgramInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    drive.write("PROG/ZELKZIP", "program");
    setDate(2001, 3, 30);
    platform::dos::setProgramHostPathForTesting(drive.host("PROG/ZELKZIP").string());
    platform::runtime::clearPublics();
  }
  // Sets both access and modification time; noon keeps the calendar date the same for any
  // time-zone offset under twelve hours.
  void setDate(int y, int m, int d) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    t.tm_hour = 12;
    // timegm reads the fields as UTC, so the stamp does not depend on the machine's local zone.
    const timespec times[2] = {{timegm(&t), 0}, {timegm(&t), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, drive.host("PROG/ZELKZIP").c_str(), times, 0), 0);
  }
  // Splits on CR LF; a tail without one gets "<no CR LF>" appended so a missing terminator fails
  // the comparison, while text ending in CR LF yields no empty last line.
  std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
      const auto end = text.find("\r\n", at);
      if (end == std::string::npos) {
        out.push_back(text.substr(at) + "<no CR LF>");
        break;
      }
      out.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return out;
  }
  testsupport::TempDrive drive;
  ui::ScopedScriptedDialogs dialogs;
};

TEST_F(ProgramInfo, VersionIsTheProgramFilesDate) {
  // The version is the program file's date in YYYY-MM-DD form.
  EXPECT_EQ(Gde_Ver(), "2001-03-30");
  EXPECT_EQ(Gde_Ver(), "2001-03-30") << "nothing else changes it";
  setDate(2004, 12, 1);
  EXPECT_EQ(Gde_Ver(), "2004-12-01");
  platform::dos::setProgramHostPathForTesting(drive.host("PROG/NOTHERE").string());
  // A missing program file gives an empty version.
  EXPECT_EQ(Gde_Ver(), "");
}

TEST_F(ProgramInfo, KindTextFromTheToolkit) {
  const std::pair<int, const char*> kinds[] = {{1, "Full screen TXT 32-bitni mod"},
                                               {2, "TXT/GUI windows 32-bitni mod"},
                                               {3, "GUI windows 32 bitni mod"},
                                               {0, "MOD RADA NEDEFINISAN"},
                                               {4, "MOD RADA NEDEFINISAN"}};
  for (const auto& [kind, text] : kinds) {
    dialogs->kind = kind;
    EXPECT_EQ(Gde_Tip(), text);
  }
}

TEST_F(ProgramInfo, ParameterOrItsAbsenceStoredBack) {
  // With no parameter set, the default text is returned and also stored in "prametar"; a value set
  // there is then returned as it is.
  EXPECT_EQ(Gde_Par(), "nema parametra");
  EXPECT_EQ(platform::runtime::getPublic("prametar"), "nema parametra");
  platform::runtime::setPublic("prametar", "/X");
  EXPECT_EQ(Gde_Par(), "/X");
}

TEST_F(ProgramInfo, EightLinesAfterTheDataLocationWasReset) {
  // A fresh folder: the table's record names ...\2000, which is missing, so
  // the data location falls back to ...\2001.
  DB_PUT();
  const auto l = lines(X_info1());
  // Exactly eight lines, each ending in CR LF; otherwise the last would carry the marker.
  ASSERT_EQ(l.size(), 8u);
  EXPECT_EQ(l[0], "EXE fajl programa: ZELKZIP");
  EXPECT_EQ(l[1], "Naziv programa: ZELKZIP");
  EXPECT_EQ(l[2], "Verzija programa: 2001-03-30");
  EXPECT_EQ(l[3], "Program: C:\\PROG\\ZELKZIP");
  EXPECT_EQ(l[4], "DataBase: C:\\PROG\\FIRME\\FIRMA-01\\2001");
  EXPECT_EQ(l[5], "TextBase: C:\\PROG\\TXT");
  EXPECT_EQ(l[6], "Startni parametri: nema parametra");
  EXPECT_EQ(l[7], "Tip programa: GUI windows 32 bitni mod");

  platform::runtime::setPublic("prametar", "GODINA=2004");
  EXPECT_EQ(lines(X_info1())[6], "Startni parametri: GODINA=2004");
}

TEST_F(ProgramInfo, LineTwoIsTheMainWindowsTitleWhenThereIsOne) {
  ui::WindowSpec main;
  main.title = "GLAVNI PROZOR";
  auto w = dialogs->createWindow(main);
  // With an application window set, line two uses that window's title instead of the program name.
  dialogs->appWindow = w.get();
  EXPECT_EQ(lines(X_info1())[1], "Naziv programa: GLAVNI PROZOR");
  // Cleared before w goes out of scope so the backend keeps no pointer to a destroyed window.
  dialogs->appWindow = nullptr;
}

TEST_F(ProgramInfo, WindowReturnsAtOnceAndOnlyItsOkClosesIt) {
  // X_info returns at once, leaving the modal window open.
  X_info();
  ASSERT_TRUE(X_info_open());
  ui::ScriptedWindow* w = dialogs->openWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->layout.title, "PODACI O STARTOVANOM PROGRAMU: ZELKZIP");
  EXPECT_EQ(w->layout.size.width, 400);
  EXPECT_EQ(w->layout.size.height, 270);
  EXPECT_FALSE(w->layout.systemMenu) << "no close box";
  EXPECT_TRUE(w->modal);
  const auto& e = w->layout.elements;
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].caption, "OK");
  EXPECT_EQ(w->focus, 0);
  EXPECT_EQ(e[1].kind, ui::ElementSpec::Kind::Icon);
  EXPECT_EQ(e[1].resource, ui::kBitmapLogo);
  EXPECT_EQ(e[2].kind, ui::ElementSpec::Kind::Panel);
  EXPECT_EQ(e[2].size.width, 350);
  EXPECT_EQ(e[2].font, "114");
  EXPECT_EQ(e[2].foreground, ui::kColorBlue);
  EXPECT_EQ(e[3].container, 2);
  // The panel is 350 wide, so the text element ends 20 pixels past its edge.
  EXPECT_EQ(e[3].position.x + e[3].size.width, 370) << "reaches 20 pixels past the panel's edge";
  EXPECT_EQ(e[3].caption.substr(0, 70),
            "PODACI O STARTOVANOM PROGRAMU\r\n" + std::string(29, ' ') + "\r\nEXE fajl");

  dialogs->queueCloseRequest();
  dialogs->queueKeyOn(ui::kKeyEsc);
  dialogs->dispatchNextEvent();
  dialogs->dispatchNextEvent();
  // Neither the close request nor Esc closes the window; only pressing element 0, the OK button,
  // does.
  EXPECT_TRUE(X_info_open()) << "a close request and Esc leave it open";
  dialogs->queuePress(0);
  dialogs->dispatchNextEvent();
  EXPECT_FALSE(X_info_open());
  EXPECT_EQ(dialogs->openWindow(), nullptr);
}

TEST_F(ProgramInfo, AboutWindowNamesProgramVersionAndMaker) {
  // Enter is queued first so the modal about box closes and O_programu can return.
  dialogs->queueKeyOn(ui::kKeyEnter);
  EXPECT_EQ(O_programu(), 0);
  const auto& r = dialogs->last("close");
  EXPECT_NE(r.text.find("ZELKZIP"), std::string::npos);
  EXPECT_NE(r.text.find("Verzija programa: 2001-03-30"), std::string::npos);
  EXPECT_NE(r.text.find("ZELK Systems Software"), std::string::npos);
  EXPECT_EQ(O_programu_Autor(), "ZELK Systems Software");
}

}  // namespace
