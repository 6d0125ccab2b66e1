// The built program, started in a program folder of its own on the
// offscreen platform.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <map>

#include "almanor/ui/single_instance.h"
#include "support/temp_folder.h"

namespace almanor::testing {
namespace {

// Copies the built Almanor binary and the English language file into a fresh folder and runs real
// processes there. TearDown kills any process still running, so a failed test leaves nothing
// behind.
class ProgramRunTest : public ::testing::Test {
 protected:
  std::filesystem::path folder;
  std::vector<std::unique_ptr<QProcess>> processes;

  void SetUp() override {
    static int argc = 1;
    static char name[] = "almanor_run_test";
    static char* argv[] = {name, nullptr};
    // Created once per test binary: the statics make later SetUp calls reuse the same application.
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    folder = FreshFolder();
    const char* bin = std::getenv("ZELK_BIN");
    const char* source = std::getenv("ZELK_SOURCE");
    // Both environment variables are required; the test stops here if either is unset.
    ASSERT_TRUE(bin && source);
    std::filesystem::copy_file(std::filesystem::path(bin) / "Almanor", folder / "Almanor");
    std::filesystem::copy_file(std::filesystem::path(source) / "almanor/files/English.lng",
                               folder / "English.lng");
  }
  void TearDown() override {
    for (auto& p : processes) {
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
    }
  }

  QProcess& Launch() {
    auto p = std::make_unique<QProcess>();
    p->setProgram(QString::fromStdString((folder / "Almanor").string()));
    p->setWorkingDirectory(QString::fromStdString(folder.string()));
    // The program's error output goes straight to the test log.
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start();
    EXPECT_TRUE(p->waitForStarted(10000));
    processes.push_back(std::move(p));
    // The process stays owned by processes, so the returned reference is valid until TearDown.
    return *processes.back();
  }

  // True once the running copy answers on its socket.
  bool WaitUntilListening() {
    // ui::SingleInstance gives the socket name for this folder. The loop tries a 200 ms connect,
    // then sleeps 50 ms, for up to 20 seconds.
    std::string name = ui::SingleInstance(folder).Name();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
      QLocalSocket socket;
      socket.connectToServer(QString::fromStdString(name));
      if (socket.waitForConnected(200)) return true;
      QThread::msleep(50);
    }
    return false;
  }

  // Maps each file name in the folder to its bytes, so comparing two snapshots catches any write.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      files[e.path().filename().string()] = ReadFile(e.path());
    return files;
  }
};

TEST_F(ProgramRunTest, LoadsTheListAndWritesListAndSettingsWhenClosed) {
  // A stale one-time entry goes at the first build, so the list is saved.
  WriteFile(folder / "Almanor.lst", "1601.01.01;0;;Stale;1\r\n9999.12.01;0;;Far away;0\n");
  QProcess& almanor = Launch();
  ASSERT_TRUE(WaitUntilListening());
  ::kill(static_cast<pid_t>(almanor.processId()), SIGTERM);
  ASSERT_TRUE(almanor.waitForFinished(20000));
  EXPECT_EQ(almanor.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(almanor.exitCode(), 0);
  EXPECT_EQ(ReadFile(folder / "Almanor.lst"), "9999.12.01;0;;Far away;0\r\n");
  std::string ini = ReadFile(folder / "Almanor.ini");
  for (const char* key : {"[Main]", "WinX=", "Width=550", "Height=350", "Cols=", "BGcolor=14742783", "[Date]",
                          "Last=", "Done="})
    EXPECT_NE(ini.find(key), std::string::npos) << key << "\n" << ini;
}

TEST_F(ProgramRunTest, ASecondStartEndsAtOnceAndTouchesNoFile) {
  WriteFile(folder / "Almanor.lst", "1601.01.01;0;;Stale;1\r\n");
  WriteFile(folder / "Almanor.ini", "[Main]\r\nWidth=600\r\n");
  QProcess& first = Launch();
  ASSERT_TRUE(WaitUntilListening());
  auto before = Snapshot();
  // The second copy starts after the first one already answers on the socket.
  QProcess& second = Launch();
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitCode(), 0);
  // Every file is byte-for-byte unchanged, and the first copy keeps running.
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(first.state(), QProcess::Running);
}

}  // namespace
}  // namespace almanor::testing
