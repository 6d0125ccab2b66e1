// DB_PUT on a program folder of the test's own (C:\PROG\ZELKZIP), with the
// server table checked byte by byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dbf/work_areas.h"
#include "platform/runtime/public_vars.h"
#include "platform/text/date_format.h"
#include "platform/text/xbase.h"
#include "platform/ui/scripted_backend.h"
#include "tests/support/dbf_bytes.h"
#include "tests/support/program_stop.h"
#include "tests/support/temp_drive.h"
#include "xc_lib/xc_start/data_location.h"

namespace dbf = platform::dbf;
namespace fs = std::filesystem;
using platform::runtime::kExitOrderlyStop;
using platform::runtime::kExitRuntimeError;
using platform::xbase::PadR;
using zelk_test::endStatus;
using zelk_test::kDidNotEnd;
using zelk_test::RawField;
using zelk_test::readDbf;

namespace {

// Layout the tests expect SERVER.DBF to have after a start: 140+2+4+25+2+2 = 175 field bytes plus
// the one-byte deletion flag gives the 176-byte record asserted below.
const std::vector<RawField> kSixFields = {{"DB_ADRESA_", 'C', 140}, {"DB_FIRMA_", 'C', 2}, {"DB_GODINA_", 'C', 4},
                                          {"DB_NAZIV_", 'C', 25},   {"DB_OBJEKT_", 'C', 2}, {"DB_ZELK_", 'C', 2}};
// Exactly 25 characters, so it fills DB_NAZIV_ with no padding.
const std::string kNaziv = "* ZELK Systems Software *";
// Data folder under the program's parent C:\PROG that a fresh or reset start publishes and stores
// in the table.
const std::string kDefaultFolder = "C:\\PROG\\FIRME\\FIRMA-01\\2001";

// Field bytes of a record of the layout, each value cut or padded.
std::string serverRecord(const std::vector<RawField>& layout, const std::vector<std::string>& values) {
  std::string r;
  for (std::size_t i = 0; i < layout.size(); ++i)
    r += PadR(i < values.size() ? values[i] : "", static_cast<std::size_t>(layout[i].length));
  return r;
}

// Answers like the scripted backend, and runs a hook when a box of the
// given title shows: what may happen while the operator reads it.
class HookedDialogs : public platform::ui::ScriptedBackend {
 public:
  // Compared exactly with the box title; with an empty hook the class behaves like the plain
  // scripted backend.
  std::string title;
  std::function<void()> hook;
  int messageBox(const platform::ui::MessageBoxRequest& r) override {
    // The hook runs before the scripted answer is returned, so whatever it changes is already in
    // place when DB_PUT continues after the box.
    if (hook && r.title == title) hook();
    return ScriptedBackend::messageBox(r);
  }
};

// Each test starts on a fresh temporary drive with an empty C:\PROG, the program path set to
// C:\PROG\ZELKZIP, no public variables and a HookedDialogs backend.
class DataLocation : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(drive.host("PROG"));
    platform::dos::setProgramHostPathForTesting(drive.host("PROG/ZELKZIP").string());
    platform::runtime::clearPublics();
    auto b = std::make_unique<HookedDialogs>();
    // Ownership passes to the platform on the next line; the raw pointer stays valid until
    // TearDown swaps the backend back.
    dialogs = b.get();
    // The replaced backend is kept so TearDown can reinstall it and other suites see their own
    // backend again.
    previous = platform::ui::setDialogBackend(std::move(b));
  }
  void TearDown() override { platform::ui::setDialogBackend(std::move(previous)); }

  // Tests compare the result with kDidNotEnd when DB_PUT returns, and with kExitOrderlyStop or
  // kExitRuntimeError when it stops the program.
  int run() { return endStatus([] { DB_PUT(); }); }
  std::string pub(const char* name) { return platform::runtime::getPublic(name).value_or("<none>"); }
  // Titles of every box recorded since the last clear, in the order they were shown.
  std::vector<std::string> titles() {
    std::vector<std::string> t;
    for (const auto& r : dialogs->records()) t.push_back(r.title);
    return t;
  }
  // Each record is padded by serverRecord to the given layout, so older layouts such as the
  // five-field one can be written too.
  void writeServer(const std::vector<RawField>& layout, const std::vector<std::vector<std::string>>& records) {
    std::vector<std::string> raw;
    for (const auto& r : records) raw.push_back(serverRecord(layout, r));
    drive.write("PROG/DBF/SERVER.DBF", zelk_test::dbfFile(layout, raw));
  }
  std::string server() { return drive.read("PROG/DBF/SERVER.DBF"); }
  // Creates the folders a finished first start leaves behind, so stored-record tests begin without
  // a reset.
  void makeTree() {
    for (const char* f : {"PROG/DBF", "PROG/FIRME/FIRMA-01/2001", "PROG/TXT"}) fs::create_directories(drive.host(f));
  }

  testsupport::TempDrive drive;
  HookedDialogs* dialogs = nullptr;
  std::unique_ptr<platform::ui::DialogBackend> previous;
};

TEST_F(DataLocation, FreshProgramFolderIsLaidOutAndReset) {
  // A stale helper table in the drive root, which the start is expected to delete.
  drive.write("Spomocna.dbf", "left over from an earlier run");
  // A non-default work area is selected so the check near the end can confirm DB_PUT leaves the
  // caller's area current.
  const int area = 7;
  dbf::select(area);
  ASSERT_EQ(run(), kDidNotEnd);

  for (const char* f : {"PROG/DBF", "PROG/FIRME/FIRMA-01/2001", "PROG/TXT"})
    EXPECT_TRUE(fs::is_directory(drive.host(f))) << f;
  // The missing ...\2000 folder named by the default record is reported, not created.
  EXPECT_FALSE(fs::exists(drive.host("PROG/FIRME/FIRMA-01/2000")));
  EXPECT_FALSE(fs::exists(drive.host("Spomocna.dbf")));
  EXPECT_FALSE(fs::exists(drive.host("PROG/DBF/Spomocna.dbf")));
  EXPECT_FALSE(fs::exists(drive.host("server_stari.dbf")));

  ASSERT_EQ(titles(), std::vector<std::string>{"RESET PROGRAMA"});
  EXPECT_EQ(dialogs->records()[0].text,
            "Nemoguc pristup u DB\r\nNE postoji lokacija:\r\n \r\nC:\\PROG\\FIRME\\FIRMA-01\\2000\r\n \r\n"
            "DB se locira na:\r\n \r\nC:\\PROG\\FIRME\\FIRMA-01\\2001");
  EXPECT_EQ(dialogs->records()[0].request.buttons, platform::ui::kButtonsOk);

  const std::string b = server();
  auto t = readDbf(b);
  EXPECT_EQ(t.version, 3);
  // 32-byte file header, one 32-byte descriptor per field, and a terminator byte: 32 + 192 + 1 =
  // 225.
  EXPECT_EQ(t.headerLength, 32u + 6 * 32 + 1);
  EXPECT_EQ(t.recordLength, 176u);
  ASSERT_EQ(t.fields.size(), kSixFields.size());
  for (std::size_t i = 0; i < kSixFields.size(); ++i) {
    EXPECT_EQ(t.fields[i].name, kSixFields[i].name);
    EXPECT_EQ(t.fields[i].type, 'C');
    EXPECT_EQ(t.fields[i].length, kSixFields[i].length);
    EXPECT_EQ(t.fields[i].decimals, 0);
  }
  EXPECT_EQ(b[t.headerLength - 1], '\x0D');
  ASSERT_EQ(t.count, 1u);
  // The leading space is the not-deleted flag; DB_ZELK_ is blank in a freshly made table.
  EXPECT_EQ(t.records[0], " " + serverRecord(kSixFields, {kDefaultFolder, "01", "2001", kNaziv, "01", ""}));
  // Header, one 176-byte record and the 0x1A end-of-file byte, with nothing else in the file.
  EXPECT_EQ(b.size(), t.headerLength + 176 + 1);
  EXPECT_EQ(b.back(), '\x1A');

  // ST_adresa is the parent of the program folder: C:\PROG for C:\PROG\ZELKZIP.
  EXPECT_EQ(pub("ST_adresa"), "C:\\PROG");
  EXPECT_EQ(pub("FI_adresa"), kDefaultFolder);
  EXPECT_EQ(pub("DB_adresa"), kDefaultFolder);
  // The same value read through the C-string accessor.
  EXPECT_STREQ(zelk_public_get("DB_adresa"), kDefaultFolder.c_str()) << "outside code reads it too";
  EXPECT_EQ(pub("TX_adresa"), "C:\\PROG\\TXT");
  // Read before the reset, from the default record.
  EXPECT_EQ(pub("DB_firma"), "01");
  EXPECT_EQ(pub("DB_naziv"), kNaziv);
  EXPECT_EQ(pub("DB_godina"), "2001");
  EXPECT_EQ(pub("DB_objekt"), "01");

  EXPECT_EQ(platform::text::formatDate(2001, 3, 5), "05.03.2001");
  EXPECT_EQ(dbf::defaultFolder(), kDefaultFolder);
  EXPECT_EQ(dbf::searchPath(), kDefaultFolder);
  EXPECT_EQ(dbf::currentArea(), area);
  // SERVER cannot be selected by alias because DB_PUT closes the table before it returns.
  EXPECT_FALSE(dbf::selectAlias("SERVER")) << "the server table is closed";
}

TEST_F(DataLocation, SecondStartShowsNothingAndKeepsTheTable) {
  ASSERT_EQ(run(), kDidNotEnd);
  const std::string first = server();
  dialogs->clear();
  // Publics are cleared so the check below proves the second run published the folder itself.
  platform::runtime::clearPublics();
  ASSERT_EQ(run(), kDidNotEnd);
  EXPECT_TRUE(dialogs->records().empty());
  EXPECT_EQ(server(), first);
  EXPECT_FALSE(fs::exists(drive.host("server_stari.dbf")));
  EXPECT_EQ(pub("DB_adresa"), kDefaultFolder);
}

// What the first record holds and what DB_PUT makes of it, when the stored
// folder needs no reset.
struct StoredCase {
  // Used as the parameter name of each instantiated case.
  const char* label;
  std::vector<std::vector<std::string>> records;
  std::string adresa, firma, naziv, godina, objekt;
};

// Case one: the folder and name are trimmed only at their ends ("Firma  d.o.o." keeps its double
// space), "7 " becomes "07", "01" in a four-digit field becomes "0001", non-numeric "AB" becomes
// "00", and the second record is never read.
const StoredCase kStoredCases[] = {
    {"existing_folder_and_numbers_read_leniently",
     {{"  C:\\PROG\\FIRME\\FIRMA-07\\2003  ", "7 ", "01", "  Firma  d.o.o. ", "AB", "ZZ"}, {"C:\\IGNORED"}},
     "C:\\PROG\\FIRME\\FIRMA-07\\2003", "07", "Firma  d.o.o.", "0001", "00"},
    {"blank_folder_means_the_default", {{"", "03", "2005", "Treca", "02"}}, kDefaultFolder, "03", "Treca", "2005", "02"},
    {"no_records_read_as_blank_fields", {}, kDefaultFolder, "00", "", "0000", "00"},
};

// Reuses the fixture's drive and dialogs for every StoredCase.
class StoredLocation : public DataLocation, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredLocation, IsPublishedWithoutMessageOrRewrite) {
  const StoredCase& c = GetParam();
  makeTree();
  // The folder stored in case one must exist, or the start would reset it instead of publishing
  // it.
  fs::create_directories(drive.host("PROG/FIRME/FIRMA-07/2003"));
  writeServer(kSixFields, c.records);
  const std::string before = server();
  ASSERT_EQ(run(), kDidNotEnd);
  EXPECT_TRUE(dialogs->records().empty());
  EXPECT_EQ(server(), before);
  EXPECT_EQ(pub("DB_adresa"), c.adresa);
  EXPECT_EQ(pub("DB_firma"), c.firma);
  EXPECT_EQ(pub("DB_naziv"), c.naziv);
  EXPECT_EQ(pub("DB_godina"), c.godina);
  EXPECT_EQ(pub("DB_objekt"), c.objekt);
  EXPECT_EQ(dbf::defaultFolder(), c.adresa);
}

// Each instance is named by its label, so failures show which stored record broke.
INSTANTIATE_TEST_SUITE_P(Records, StoredLocation, ::testing::ValuesIn(kStoredCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(DataLocation, FolderOnAnUnreadyDriveIsReset) {
  makeTree();
  // Drive Q: does not exist on the temporary drive, so the stored folder cannot be reached and the
  // record is reset.
  writeServer(kSixFields, {{"Q:\\DATA\\FIRMA-05\\2004", "05", "2004", "Stara firma", "03", "ZZ"}});
  ASSERT_EQ(run(), kDidNotEnd);
  ASSERT_EQ(titles(), std::vector<std::string>{"RESET PROGRAMA"});
  EXPECT_NE(dialogs->records()[0].text.find("\r\nQ:\\DATA\\FIRMA-05\\2004\r\n"), std::string::npos);
  auto t = readDbf(server());
  ASSERT_EQ(t.count, 1u);
  // Every field returns to its default value except DB_ZELK_, which keeps "ZZ".
  EXPECT_EQ(t.records[0], " " + serverRecord(kSixFields, {kDefaultFolder, "01", "2001", kNaziv, "01", "ZZ"}))
      << "DB_ZELK_ keeps its value";
  EXPECT_EQ(pub("DB_adresa"), kDefaultFolder);
  // The other values stay as read before the reset.
  EXPECT_EQ(pub("DB_firma"), "05");
  EXPECT_EQ(pub("DB_naziv"), "Stara firma");
  EXPECT_EQ(pub("DB_godina"), "2004");
  EXPECT_EQ(pub("DB_objekt"), "03");
}

// A five-field table is replaced by the six-field layout: the old bytes are saved as
// server_stari.dbf in the drive root, every old record is copied with DB_ADRESA_ widened from 100
// to 140 characters, and DB_ZELK_ is left blank.
TEST_F(DataLocation, FiveFieldTableIsUpgradedOnce) {
  makeTree();
  fs::create_directories(drive.host("PROG/FIRME/FIRMA-02/2002"));
  // An older layout: no DB_ZELK_, and a shorter folder field.
  const std::vector<RawField> old = {{"DB_ADRESA_", 'C', 100}, {"DB_FIRMA_", 'C', 2}, {"DB_GODINA_", 'C', 4},
                                     {"DB_NAZIV_", 'C', 25},   {"DB_OBJEKT_", 'C', 2}};
  writeServer(old, {{"C:\\PROG\\FIRME\\FIRMA-02\\2002", "02", "2002", "Druga firma", "04"}, {"C:\\X", "09"}});
  const std::string oldBytes = server();

  ASSERT_EQ(run(), kDidNotEnd);
  ASSERT_EQ(titles(), std::vector<std::string>{"SERVIS"});
  EXPECT_EQ(dialogs->records()[0].text, "SERVER IZMENJEN");
  EXPECT_EQ(drive.read("server_stari.dbf"), oldBytes);
  EXPECT_FALSE(fs::exists(drive.host("Spomocna.dbf")));
  auto t = readDbf(server());
  EXPECT_EQ(t.fields.size(), 6u);
  EXPECT_EQ(t.recordLength, 176u);
  ASSERT_EQ(t.count, 2u) << "the default record is gone, both old ones came over";
  EXPECT_EQ(t.records[0],
            " " + serverRecord(kSixFields, {"C:\\PROG\\FIRME\\FIRMA-02\\2002", "02", "2002", "Druga firma", "04", ""}));
  EXPECT_EQ(t.records[1], " " + serverRecord(kSixFields, {"C:\\X", "09"}));
  EXPECT_EQ(pub("DB_adresa"), "C:\\PROG\\FIRME\\FIRMA-02\\2002");
  EXPECT_EQ(pub("DB_naziv"), "Druga firma");

  // A second run must find the new layout and neither show a box nor touch the table.
  dialogs->clear();
  const std::string upgraded = server();
  ASSERT_EQ(run(), kDidNotEnd);
  EXPECT_TRUE(dialogs->records().empty());
  EXPECT_EQ(server(), upgraded);
}

TEST_F(DataLocation, FolderThatCannotBeMadeStopsTheProgram) {
  // Each case puts a plain file where a folder must be created, so folder creation fails at a
  // known step.
  const struct {
    const char* label;
    const char* blocker;  // a plain file where a folder must go
    const char* folder;   // the folder named in the message
  } cases[] = {
      {"program folder not a folder", "PROG", "C:\\PROG\\DBF"},
      {"company root is a file", "PROG/FIRME", "C:\\PROG\\FIRME\\FIRMA-01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(drive.host("PROG"));
    // PROG is created only when it is not itself the blocker.
    if (std::string(c.blocker) != "PROG") fs::create_directory(drive.host("PROG"));
    drive.write(c.blocker, "not a folder");
    dialogs->clear();
    EXPECT_EQ(run(), kExitOrderlyStop);
    ASSERT_EQ(titles(), std::vector<std::string>{"STOP PROGRAMA"});
    EXPECT_EQ(dialogs->records()[0].text, std::string("Nemoguc pristup bazi podataka:\r\n") + c.folder);
    // C:\PROG\TXT is made after the data folders, so its absence shows the run stopped at the
    // first failure.
    EXPECT_FALSE(fs::exists(drive.host("PROG/TXT"))) << "later folders are not tried";
  }
}

TEST_F(DataLocation, MissingHelpTextFolderIsReportedAndTheRunGoesOn) {
  // The folder goes away while the reset message is on screen.
  dialogs->title = "RESET PROGRAMA";
  // Runs while "RESET PROGRAMA" is on screen, removing C:\PROG\TXT after it was made, so the later
  // check finds it missing.
  dialogs->hook = [&] { fs::remove_all(drive.host("PROG/TXT")); };
  ASSERT_EQ(run(), kDidNotEnd);
  ASSERT_EQ(titles(), (std::vector<std::string>{"RESET PROGRAMA", "STOP PROGRAMA"}));
  EXPECT_EQ(dialogs->records()[1].text, "Nemoguc pristup tekstovima uputstva:\r\nC:\\PROG\\TXT");
  // The TXT failure is reported in a box but the start continues and still sets the default
  // folder.
  EXPECT_EQ(dbf::defaultFolder(), kDefaultFolder) << "the last step still ran";
}

TEST_F(DataLocation, ServerTableThatCannotBeOpenedGoesToTheErrorHandler) {
  ASSERT_EQ(run(), kDidNotEnd);
  const std::string before = server();

  // Held exclusively elsewhere (another work area holds as another process).
  dbf::select(5);
  // Opening the table exclusively in area 5 under alias HELD makes DB_PUT's own open fail.
  ASSERT_TRUE(dbf::use("C:\\PROG\\DBF\\SERVER.DBF", dbf::kExclusive, "HELD"));
  dbf::select(1);
  dialogs->clear();
  EXPECT_EQ(run(), kExitRuntimeError);
  ASSERT_FALSE(dialogs->records().empty());
  EXPECT_NE(dialogs->records().back().text.find("C:\\PROG\\DBF\\SERVER.DBF"), std::string::npos);
  EXPECT_FALSE(fs::exists(drive.host("server_stari.dbf"))) << "a held table is not an old layout";
  // Releases the exclusive hold so the file can be read and compared.
  dbf::closeAll();
  EXPECT_EQ(server(), before);

  // Not a readable table.
  drive.write("PROG/DBF/SERVER.DBF", "garbage");
  dialogs->clear();
  EXPECT_EQ(run(), kExitRuntimeError);
  ASSERT_FALSE(dialogs->records().empty());
  EXPECT_NE(dialogs->records().back().text.find("C:\\PROG\\DBF\\SERVER.DBF"), std::string::npos);
  EXPECT_EQ(server(), "garbage");
}

// A program folder deep enough that its data folder did not fit DB_ADRESA_
// was stored cut short; the next start took the program folder itself for
// the data and archived it. Such a folder now stops before anything is made.
TEST_F(DataLocation, AProgramPathTooLongForTheServerTableStopsTheProgram) {
  // 20 characters: \FIRME (6) + \FIRMA-01 (9) + \2001 (5).
  const std::string kData = "\\FIRME\\FIRMA-01\\2001";
  // 140 fills DB_ADRESA_ exactly; 141 is one character too many.
  for (const std::size_t dataLength : {std::size_t{140}, std::size_t{141}}) {
    SCOPED_TRACE(dataLength);
    // "C:\" + folder + the data part is dataLength characters.
    const std::string folder(dataLength - 3 - kData.size(), 'P');
    fs::create_directory(drive.host(folder));
    platform::dos::setProgramHostPathForTesting(drive.host(folder + "/ZELKZIP").string());
    dialogs->clear();
    platform::runtime::clearPublics();
    if (dataLength == 140) {
      ASSERT_EQ(run(), kDidNotEnd);
      EXPECT_EQ(pub("DB_adresa"), "C:\\" + folder + kData);
      EXPECT_TRUE(fs::exists(drive.host(folder + "/DBF/SERVER.DBF")));
    } else {
      EXPECT_EQ(run(), kExitOrderlyStop);
      ASSERT_EQ(titles(), std::vector<std::string>{"STOP PROGRAMA"});
      EXPECT_EQ(dialogs->records()[0].text, "Putanja programa je preduga:\r\nC:\\" + folder +
                                                "\r\n \r\nSERVER.DBF prima putanju od najvise 140 znakova");
      // The length check runs before any folder is created.
      EXPECT_FALSE(fs::exists(drive.host(folder + "/DBF"))) << "nothing is made";
    }
  }
}

TEST_F(DataLocation, ProgramInADriveRoot) {
  platform::dos::setProgramHostPathForTesting(drive.host("ZELKZIP").string());
  // In a drive root the program's parent has no trailing backslash, so paths come out as
  // "C:\FIRME\..." rather than "C:\\FIRME\...".
  EXPECT_EQ(Gde_Exe(), "C:");
  ASSERT_EQ(run(), kDidNotEnd);
  EXPECT_TRUE(fs::exists(drive.host("DBF/SERVER.DBF")));
  EXPECT_TRUE(fs::is_directory(drive.host("FIRME/FIRMA-01/2001")));
  EXPECT_TRUE(fs::is_directory(drive.host("TXT")));
  EXPECT_EQ(pub("ST_adresa"), "C:");
  EXPECT_EQ(pub("DB_adresa"), "C:\\FIRME\\FIRMA-01\\2001");
}

TEST_F(DataLocation, WhereTheProcessStands) {
  // The current directory keeps its trailing backslash at a drive root, unlike the program
  // folder's parent.
  EXPECT_EQ(Gde_Sam(), "C:\\");
  fs::create_directories(drive.host("DATA/X"));
  fs::current_path(drive.host("DATA/X"));
  EXPECT_EQ(Gde_Sam(), "C:\\DATA\\X");
  EXPECT_EQ(Gde_Exe(), "C:\\PROG");
}

}  // namespace
