// P_Server on real server tables made by DB_PUT, read back with the engine,
// byte by byte, and once with Debian's python3-dbf.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/dbf/work_areas.h"
#include "platform/runtime/public_vars.h"
#include "platform/text/xbase.h"
#include "platform/ui/scripted_backend.h"
#include "tests/support/dbf_bytes.h"
#include "tests/support/program_stop.h"
#include "tests/support/temp_drive.h"
#include "xc_lib/xc_start/data_location.h"
#include "xc_lib/xc_start/server_update.h"

namespace dbf = platform::dbf;
namespace fs = std::filesystem;
using platform::runtime::getPublic;
using platform::runtime::setPublic;
using platform::xbase::PadR;

namespace {

// The server table DB_PUT creates, named by its DOS path; the temporary drive maps it to
// PROG/DBF/SERVER.DBF on the host.
const char* kServer = "C:\\PROG\\DBF\\SERVER.DBF";

class ServerUpdate : public ::testing::Test {
 protected:
  // DB_PUT must return without ending the program, leaving one record with its default folder; the
  // dialogs it raised are then cleared, so each test sees only the records of its own calls.
  void SetUp() override {
    fs::create_directory(drive.host("PROG"));
    platform::dos::setProgramHostPathForTesting(drive.host("PROG/ZELKZIP").string());
    platform::runtime::clearPublics();
    ASSERT_EQ(zelk_test::endStatus([] { DB_PUT(); }), zelk_test::kDidNotEnd);
    dialogs->clear();
  }
  // Stores the data folder (and a name and unit to be replaced) as an
  // operator's earlier choice would have.
  void storeFolder(const std::string& folder) {
    // Writes to the one record DB_PUT left, then closes and selects area 1 again, so the caller's
    // areas stay as they were.
    ASSERT_TRUE(dbf::use(kServer, dbf::kExclusive | dbf::kNewArea));
    dbf::fieldPut("DB_ADRESA_", folder);
    dbf::fieldPut("DB_NAZIV_", "STARO IME");
    dbf::fieldPut("DB_OBJEKT_", "09");
    dbf::closeArea();
    dbf::select(1);
  }
  // Opens the table afresh, read-only, for every field, so each value is what is on disk after
  // P_Server closed it, padded as stored.
  std::string field(const char* name) {
    dbf::use(kServer, dbf::kReadOnly | dbf::kNewArea, "SRV");
    dbf::goTop();
    std::string v = dbf::fieldGet(name).text();
    dbf::closeArea();
    dbf::select(1);
    return v;
  }
  std::string pub(const char* name) { return getPublic(name).value_or("<none>"); }

  testsupport::TempDrive drive;
  platform::ui::ScopedScriptedDialogs dialogs;
};

struct Case {
  const char* label;
  std::string folder;
  std::string P_DEL;
  std::string godina;  // as stored, padded
  std::string firma;
  std::string objekt;
};

class ServerUpdateCases : public ServerUpdate, public ::testing::WithParamInterface<Case> {};

// The cases fix the rules: the year is the folder's last component cut or blank-padded to four
// ("2004-STARO" gives "2004", "03" gives "03  "), the firm is the two characters after "FIRMA-",
// and P_DEL becomes a two-digit unit (" 5" gives "05", "AB" gives "00").
TEST_P(ServerUpdateCases, StoresYearCodeNameAndUnitAndReloadsThePublicValues) {
  const Case& c = GetParam();
  storeFolder(c.folder);
  setPublic("P_NAZIV", "NOVA FIRMA d.o.o.");
  setPublic("P_DEL", c.P_DEL);
  dbf::select(4);
  EXPECT_EQ(P_Server(), 0);
  EXPECT_EQ(dbf::currentArea(), 4);
  EXPECT_FALSE(dbf::selectAlias("SERVER")) << "the table is closed again";
  EXPECT_TRUE(dialogs->records().empty());

  EXPECT_EQ(field("DB_ADRESA_"), PadR(c.folder, 140)) << "the stored folder is never changed";
  EXPECT_EQ(field("DB_GODINA_"), c.godina);
  EXPECT_EQ(field("DB_FIRMA_"), c.firma);
  EXPECT_EQ(field("DB_NAZIV_"), PadR("NOVA FIRMA d.o.o.", 25));
  EXPECT_EQ(field("DB_OBJEKT_"), c.objekt);

  EXPECT_EQ(pub("DB_adresa"), c.folder);
  EXPECT_EQ(pub("DB_godina"), c.godina);
  EXPECT_EQ(pub("DB_firma"), c.firma);
  EXPECT_EQ(pub("DB_naziv"), "NOVA FIRMA d.o.o.");
  EXPECT_EQ(pub("DB_objekt"), c.objekt);

  // Still one record of the six-field layout, byte for byte.
  const auto t = zelk_test::readDbf(drive.read("PROG/DBF/SERVER.DBF"));
  ASSERT_EQ(t.count, 1u);
  // A blank deletion flag, then the folder (140), firm, year, name (25) and unit, and two blank
  // bytes for the empty DB_ZELK_ field.
  EXPECT_EQ(t.records[0], " " + PadR(c.folder, 140) + c.firma + c.godina + PadR("NOVA FIRMA d.o.o.", 25) +
                              c.objekt + "  ");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerUpdateCases,
    ::testing::Values(Case{"CompanyYearFolder", "C:\\PROG\\FIRME\\FIRMA-07\\2003", "3", "2003", "07", "03"},
                      Case{"ShortLastComponent", "C:\\PROG\\FIRME\\FIRMA-07\\03", "12", "03  ", "07", "12"},
                      Case{"UnitNotANumber", "C:\\PROG\\FIRME\\FIRMA-01\\2001", "AB", "2001", "01", "00"},
                      Case{"LongLastComponent", "D:\\X\\FIRMA-42\\2004-STARO", " 5", "2004", "42", "05"},
                      Case{"NoBackslash", "FIRMA", "1", "FIRM", "  ", "01"}),
    [](const auto& info) { return std::string(info.param.label); });

// With no publics left, the name and unit keep their stored values. The year is still taken from
// the folder: "2003", where DB_PUT had stored "2001".
TEST_F(ServerUpdate, ValuesTheCallerNeverCreatedLeaveTheStoredOnes) {
  storeFolder("C:\\PROG\\FIRME\\FIRMA-07\\2003");
  platform::runtime::clearPublics();
  P_Server();
  EXPECT_EQ(field("DB_NAZIV_"), PadR("STARO IME", 25));
  EXPECT_EQ(field("DB_OBJEKT_"), "09");
  EXPECT_EQ(field("DB_GODINA_"), "2003");
}

// A zapped table holds no record: P_Server deletes the file, shows the stop window and ends the
// program in an orderly way. The close request is queued for that window.
TEST_F(ServerUpdate, EmptyTableIsDeletedAndTheProgramEndsToBeRebuilt) {
  ASSERT_TRUE(dbf::use(kServer, dbf::kExclusive | dbf::kNewArea));
  dbf::zap();
  dbf::closeAll();
  dbf::select(2);
  dialogs->queueCloseRequest();
  EXPECT_EQ(zelk_test::endStatus([] { P_Server(); }), platform::runtime::kExitOrderlyStop);
  EXPECT_FALSE(fs::exists(drive.host("PROG/DBF/SERVER.DBF")));
  const auto& w = dialogs->last("window");
  EXPECT_EQ(w.title, ":: STOP MREZA ::");
  ASSERT_EQ(w.painted.size(), 2u);
  EXPECT_EQ(w.painted[0].text, "SERVER REKONSTRUISAN");
  EXPECT_EQ(w.painted[1].text, "Ponovo startujte program");
  EXPECT_EQ(dbf::currentArea(), 2);
  EXPECT_FALSE(dbf::selectAlias("SERVER"));

  // The next start makes it anew with the default record.
  dbf::select(1);
  dialogs->clear();
  // With the file gone, DB_PUT rebuilds it with the default record and default folder.
  ASSERT_EQ(zelk_test::endStatus([] { DB_PUT(); }), zelk_test::kDidNotEnd);
  EXPECT_EQ(zelk_test::readDbf(drive.read("PROG/DBF/SERVER.DBF")).count, 1u);
  EXPECT_EQ(pub("DB_adresa"), "C:\\PROG\\FIRME\\FIRMA-01\\2001");
}

TEST_F(ServerUpdate, ATableHeldElsewhereIsTheGeneralErrorHandlers) {
  storeFolder("C:\\PROG\\FIRME\\FIRMA-07\\2003");
  const std::string before = drive.read("PROG/DBF/SERVER.DBF");
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t pid = fork();
  // The child holds the table open in shared mode, says so through ready, and blocks on release
  // until the parent closes its write end.
  if (pid == 0) {
    close(ready[0]);
    // Without this close, the child would keep a write end of release open itself, its read would
    // never see end of file, and waitpid would hang.
    close(release[1]);
    char c = dbf::use(kServer) ? 'y' : 'n';  // another workstation, shared
    (void)!write(ready[1], &c, 1);
    (void)!read(release[0], &c, 1);
    _exit(0);
  }
  close(ready[1]);
  close(release[0]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  close(ready[0]);
  // Exclusive use fails while the child holds the table, and the general error handler stops the
  // run. Nothing is written, and the publics keep DB_PUT's values.
  EXPECT_EQ(zelk_test::endStatus([] { P_Server(); }), platform::runtime::kExitRuntimeError);
  close(release[1]);
  waitpid(pid, nullptr, 0);
  EXPECT_EQ(drive.read("PROG/DBF/SERVER.DBF"), before);
  EXPECT_EQ(pub("DB_godina"), "2001") << "nothing reloaded";
}

TEST_F(ServerUpdate, AnotherReaderOfTheFormatAgrees) {
  const char* python = "/usr/bin/python3";
  // The dbf module may be missing even where Python is installed; the check swallows its error and
  // skips the test.
  if (std::system((std::string(python) + " -c 'import dbf' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "python3-dbf is not installed";
  storeFolder("C:\\PROG\\FIRME\\FIRMA-07\\2003");
  setPublic("P_NAZIV", "NOVA FIRMA");
  setPublic("P_DEL", "3");
  P_Server();
  // Prints the record count and the lower-case field names, then the values with trailing blanks
  // cut, joined by '|'. The empty DB_ZELK_ leaves the line ending in '|'.
  const std::string script =
      "import dbf,sys\n"
      "t=dbf.Table(sys.argv[1]); t.open(dbf.READ_ONLY)\n"
      "print(len(t), ';'.join(t.field_names))\n"
      "r=t[0]\n"
      "print('|'.join(str(r[f]).rstrip() for f in t.field_names))\n";
  drive.write("read.py", script);
  const std::string cmd = std::string(python) + " " + drive.host("read.py").string() + " " +
                          drive.host("PROG/DBF/SERVER.DBF").string();
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  // A failing script's output is shown with the failed assertion.
  ASSERT_EQ(pclose(p), 0) << out;
  EXPECT_EQ(out,
            "1 db_adresa_;db_firma_;db_godina_;db_naziv_;db_objekt_;db_zelk_\n"
            "C:\\PROG\\FIRME\\FIRMA-07\\2003|07|2003|NOVA FIRMA|03|\n");
}

}  // namespace
