// Shared open and locking against a second process that holds the table or
// a record, and the network messages.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/dbf/work_areas.h"
#include "platform/ui/scripted_backend.h"
#include "tests/support/dbf_bytes.h"
#include "tests/support/program_stop.h"
#include "tests/support/temp_drive.h"
#include "xc_lib/xc_nett/net_access.h"

namespace dbf = platform::dbf;
namespace ui = platform::ui;

namespace {

// What another workstation holds while the test runs.
enum class Hold { Nothing, Exclusive, Shared, TableLock, Record1Lock };

// A second process holding the table T.DBF until it is released (or the
// fixture ends).
class OtherWorkstation {
 public:
  // Forks a child that opens C:\T.DBF as asked and, for TableLock or Record1Lock, also locks the
  // table or record 1. The child reports 'y' or 'n' on the ready pipe, then blocks on the release
  // pipe. The constructor returns only once the child holds its lock and throws when the child
  // reports failure, so a test never races the child's open.
  explicit OtherWorkstation(Hold hold) {
    // With Nothing no child is forked, and pid_ stays -1, so leave does nothing.
    if (hold == Hold::Nothing) return;
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(release[1]);
      // This runs in the forked child with its own handles, so its open and locks stand against
      // the opens and locks the test makes.
      bool ok = dbf::use("C:\\T.DBF", hold == Hold::Exclusive ? dbf::kExclusive : dbf::kShared);
      if (ok && hold == Hold::TableLock) ok = dbf::fLock();
      if (ok && hold == Hold::Record1Lock) {
        dbf::goTo(1);
        ok = dbf::rLock();
      }
      char c = ok ? 'y' : 'n';
      (void)!write(ready[1], &c, 1);
      (void)!read(release[0], &c, 1);
      // _exit keeps the forked copy from running atexit handlers and the test framework's
      // teardown.
      _exit(0);
    }
    // The parent closes the ends it does not use. Once release_ is closed, no write end of the
    // release pipe is left, and the child's read returns.
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char c = 0;
    if (read(ready[0], &c, 1) != 1 || c != 'y') throw std::runtime_error("the other workstation got no hold");
    close(ready[0]);
  }
  ~OtherWorkstation() { leave(); }
  // Closing release_ wakes the child with end-of-file, and waitpid reaps it, so the hold is gone
  // when leave returns. A second call, such as the destructor after an explicit leave, finds pid_
  // at -1 and returns at once.
  void leave() {
    if (pid_ <= 0) return;
    close(release_);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
};

class NetAccess : public ::testing::Test {
 protected:
  // Every test starts from a fresh temporary drive holding T.DBF with one character field A and
  // two records, with scripted dialogs in place of a real backend.
  void SetUp() override { drive.write("T.DBF", zelk_test::dbfFile({{"A", 'C', 1}}, {"1", "2"})); }
  testsupport::TempDrive drive;
  ui::ScopedScriptedDialogs dialogs;
};

// The case labels pair korisnik true with an exclusive open. vreme is passed to NET_USE as the
// retry time, and opened is the expected result.
struct UseCase {
  const char* label;
  Hold other;
  bool korisnik;
  double vreme;
  bool opened;
};

// A negative vreme makes no attempt even when nothing is held. Zero and five open whenever the
// other hold allows it.
const UseCase kUseCases[] = {
    {"NoAttemptWithNegativeVreme", Hold::Nothing, false, -1, false},
    {"SharedWithVreme0", Hold::Nothing, false, 0, true},
    {"ExclusiveWithVreme5", Hold::Nothing, true, 5, true},
    {"SharedBesideAnotherShared", Hold::Shared, false, 0, true},
    {"ExclusiveRefusedBesideShared", Hold::Shared, true, 5, false},
    {"SharedRefusedBesideExclusive", Hold::Exclusive, false, 0, false},
};

class NetUse : public NetAccess, public ::testing::WithParamInterface<UseCase> {};

TEST_P(NetUse, OpensOnceWhenVremeAllows) {
  const UseCase& c = GetParam();
  OtherWorkstation other(c.other);
  // Area 3 is selected first so the check below shows that NET_USE opens in the current area.
  dbf::select(3);
  EXPECT_EQ(NET_USE("C:\\T.DBF", c.korisnik, c.vreme), c.opened);
  EXPECT_EQ(dbf::currentArea(), 3) << "opened in the current area, not a new one";
  if (c.opened) {
    EXPECT_EQ(dbf::alias(), "T");
    EXPECT_EQ(dbf::recCount(), 2u);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, NetUse, ::testing::ValuesIn(kUseCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(NetAccess, NegativeVremeDoesNotEvenLookForTheFile) {
  // endStatus reports whether the lambda stopped the program. With vreme -1, NET_USE returns false
  // before touching the file, so nothing ends.
  EXPECT_EQ(zelk_test::endStatus([] { EXPECT_FALSE(NET_USE("C:\\NEMA.DBF", false, -1)); }), zelk_test::kDidNotEnd);
  // With an attempt, the missing table is the general error handler's.
  EXPECT_EQ(zelk_test::endStatus([] { NET_USE("C:\\NEMA.DBF", false, 0); }), platform::runtime::kExitRuntimeError);
}

TEST_F(NetAccess, DefaultOpenIsSharedSoAnotherWorkstationCanOpenToo) {
  ASSERT_TRUE(NET_USE("C:\\T.DBF", false, 0));
  // A second process opens it shared; an exclusive open would have failed.
  pid_t pid = fork();
  // The child exits 0 only if its shared open succeeds and its exclusive open fails, which shows
  // the parent's default open was shared.
  if (pid == 0) _exit(dbf::use("C:\\T.DBF", dbf::kShared) && !dbf::use("C:\\T.DBF", dbf::kExclusive) ? 0 : 1);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The three locks, each against what the other workstation holds.
struct LockCase {
  const char* label;
  std::function<bool(double)> op;
  Hold other;
  bool succeeds;
};

// An append succeeds beside another record's lock but not beside a table lock. FIL_LOCK and
// REC_LOCK fail beside either lock.
const LockCase kLockCases[] = {
    {"FilLockFree", FIL_LOCK, Hold::Nothing, true},
    {"FilLockBesideRecordLock", FIL_LOCK, Hold::Record1Lock, false},
    {"FilLockBesideTableLock", FIL_LOCK, Hold::TableLock, false},
    {"RecLockFree", REC_LOCK, Hold::Nothing, true},
    {"RecLockOfLockedRecord", REC_LOCK, Hold::Record1Lock, false},
    {"RecLockBesideTableLock", REC_LOCK, Hold::TableLock, false},
    {"AddRecFree", ADD_REC, Hold::Nothing, true},
    {"AddRecBesideOtherRecordLock", ADD_REC, Hold::Record1Lock, true},
    {"AddRecBesideTableLock", ADD_REC, Hold::TableLock, false},
};

// Each lock case runs with vreme -1, 0 and 5, for 27 tests. Each expects the same result because
// the other hold stays in place through the call.
class Locks : public NetAccess, public ::testing::WithParamInterface<std::tuple<LockCase, double>> {};

TEST_P(Locks, SucceedOnlyWhatTheOtherWorkstationAllows) {
  const auto& [c, vreme] = GetParam();
  OtherWorkstation other(c.other);
  ASSERT_TRUE(dbf::use("C:\\T.DBF"));
  dbf::goTo(1);
  EXPECT_EQ(c.op(vreme), c.succeeds);
  // netErr must be set exactly when the operation failed.
  EXPECT_EQ(dbf::netErr(), !c.succeeds);
  // The table is closed and the other process released before the file is read back from disk.
  dbf::closeAll();
  other.leave();
  // A refused append leaves the table as it was.
  const auto t = zelk_test::readDbf(drive.read("T.DBF"));
  // Only a successful ADD_REC adds a record. Every other case leaves the count at 2.
  const bool appended = c.succeeds && std::string(c.label).starts_with("AddRec");
  EXPECT_EQ(t.count, appended ? 3u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, Locks, ::testing::Combine(::testing::ValuesIn(kLockCases), ::testing::Values(-1.0, 0.0, 5.0)),
                         [](const auto& info) {
                           // The suffix keeps the three runs of one case apart, since test names
                           // must be unique within the suite.
                           const double v = std::get<1>(info.param);
                           return std::string(std::get<0>(info.param).label) +
                                  (v < 0 ? "_noRetry" : v == 0 ? "_endless" : "_vreme5");
                         });

// The retry rule itself: how many attempts, for which vreme.
struct RetryCase {
  double vreme;
  int succeedOnAttempt;  // 0: never
  int attempts;
  bool result;
};

class Retry : public ::testing::TestWithParam<RetryCase> {};

TEST_P(Retry, AtMostTwoAttemptsBackToBack) {
  const RetryCase& c = GetParam();
  int n = 0;
  // The operation counts its calls and succeeds on call succeedOnAttempt. An attempt number of 0
  // never matches because n is already 1 on the first call.
  EXPECT_EQ(NET_ponovi(c.vreme, [&] { return ++n == c.succeedOnAttempt; }), c.result);
  EXPECT_EQ(n, c.attempts);
}

// A negative vreme (-1 or -0.5) makes one call. Zero or a positive vreme makes at most two and
// stops at the first success: {5, 1} makes one call, {0, 2} makes two, and {0, 0} makes two and
// fails.
INSTANTIATE_TEST_SUITE_P(Cases, Retry,
                         ::testing::Values(RetryCase{-1, 0, 1, false}, RetryCase{-1, 1, 1, true},
                                           RetryCase{-0.5, 2, 1, false}, RetryCase{0, 0, 2, false},
                                           RetryCase{0, 2, 2, true}, RetryCase{5, 0, 2, false},
                                           RetryCase{5, 1, 1, true}, RetryCase{0.1, 2, 2, true}));

// The text lines the alert painted, top to bottom.
std::vector<std::string> paintedLines(const ui::DialogRecord& r) {
  std::vector<std::string> lines;
  for (const auto& d : r.painted) lines.push_back(d.text);
  return lines;
}

TEST_F(NetAccess, SNetShowsTheNetworkAlert) {
  struct Case {
    std::optional<std::string> txt;
    std::vector<std::string> lines;
  };
  // A missing or empty txt shows the default line. A semicolon splits the text into separate
  // painted lines.
  for (const Case& c : {Case{std::nullopt, {"PRISTUP PODACIMA NIJE MOGUC"}}, Case{"", {"PRISTUP PODACIMA NIJE MOGUC"}},
                        Case{"SERVER REKONSTRUISAN;Ponovo startujte program",
                             {"SERVER REKONSTRUISAN", "Ponovo startujte program"}}}) {
    dialogs->clear();
    // The queued close request ends the alert, and S_NET still returns 0.
    dialogs->queueCloseRequest();
    EXPECT_EQ(S_NET(c.txt), 0);
    const auto& w = dialogs->last("window");
    EXPECT_EQ(w.title, ":: STOP MREZA ::");
    EXPECT_EQ(paintedLines(w), c.lines);
    std::vector<std::string> buttons;
    int icon = 0;
    for (const auto& e : w.layout.elements) {
      if (e.kind == ui::ElementSpec::Kind::Button) buttons.push_back(e.caption);
      if (e.kind == ui::ElementSpec::Kind::Icon) icon = e.resource;
    }
    EXPECT_EQ(buttons, std::vector<std::string>{"~Nastavi"});
    EXPECT_EQ(icon, ui::kIconNetwork);
  }
}

TEST_F(NetAccess, CNetShowsTheSimpleAlert) {
  C_NET();
  C_NET("");
  C_NET("ZAUZETO");
  ASSERT_EQ(dialogs->kinds(), (std::vector<std::string>{"alert", "alert", "alert"}));
  // C_NET with no argument or an empty string falls back to the same default text.
  EXPECT_EQ(dialogs->records()[0].text, "ZAUZETO U MREZI - PRISTUP NIJE MOGUC");
  EXPECT_EQ(dialogs->records()[1].text, "ZAUZETO U MREZI - PRISTUP NIJE MOGUC");
  EXPECT_EQ(dialogs->records()[2].text, "ZAUZETO");
}

}  // namespace
