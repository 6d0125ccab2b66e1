// LPT1 as a file, a FIFO and a CUPS queue, and the virtual viewer programs.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>

#include "platform/files/file_services.h"
#include "platform/process/parallel_port.h"
#include "platform/process/run_program.h"
#include "platform/process/viewer_programs.h"
#include "tests/support/temp_drive.h"

namespace fs = std::filesystem;
using namespace platform::process;

namespace {

// Every byte value, CR LF line ends, Windows-1252 letters, a NUL and an end
// of file mark: what a printer must get unchanged.
std::string reportBytes() {
  std::string b = "RACUN BR. 7\r\n\x8A\x9A\xC8\xE8\xC6\xE6\x8E\x9E\xD0\xF0\r\n";
  b += std::string("\x1B@\x0C\0\x1A", 5);
  for (int i = 0; i < 256; ++i) b += static_cast<char>(i);
  b += std::string(200000, 'x');  // more than one buffer
  return b;
}

void writeScript(const fs::path& p, const std::string& body) {
  std::ofstream(p) << "#!/bin/sh\n" << body;
  ::chmod(p.c_str(), 0755);
}

class Lpt : public ::testing::Test {
 protected:
  void SetUp() override {
    drive.write("IZVESTAJ.PRN", reportBytes());
    drive.write("S RAZMAKOM.PRN", "A\r\nB");
  }
  void TearDown() override { unsetenv("ZELK_LPT1"); }
  void port(const fs::path& p) { setenv("ZELK_LPT1", p.c_str(), 1); }
  // LPT1 as a FIFO with a printer listening at its other end: the reading
  // end, blocking, and a writer of the test's own that keeps the reader from
  // seeing an end before the job has come.
  struct Listener {
    int reader = -1;
    int keep = -1;
  };
  Listener fifoPrinter() {
    const fs::path fifo = drive / "lpt1.fifo";
    Listener l;
    if (::mkfifo(fifo.c_str(), 0600) != 0) return l;
    port(fifo);
    l.reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ::fcntl(l.reader, F_SETFL, ::fcntl(l.reader, F_GETFL) & ~O_NONBLOCK);
    l.keep = ::open(fifo.c_str(), O_WRONLY);
    return l;
  }
  testsupport::TempDrive drive;
};

TEST_F(Lpt, AFileDeviceGetsTheBytesUnchangedJobAfterJob) {
  port(drive / "lpt1.out");
  EXPECT_TRUE(lptReady());
  EXPECT_EQ(runShell("/C COPY C:\\IZVESTAJ.PRN LPT1/B"), 0);
  EXPECT_EQ(drive.read("lpt1.out"), reportBytes());
  // A second job follows the first, as on paper.
  EXPECT_EQ(runShell("/c copy \"C:\\s razmakom.prn\" lpt1:/b"), 0);
  EXPECT_EQ(drive.read("lpt1.out"), reportBytes() + "A\r\nB");
  EXPECT_EQ(drive.read("IZVESTAJ.PRN"), reportBytes()) << "the file itself is untouched";
}

TEST_F(Lpt, AFifoDeviceGetsTheBytesWhileAReaderListens) {
  const fs::path fifo = drive / "lpt1.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  port(fifo);
  EXPECT_FALSE(lptReady()) << "nobody listens: the printer is off";
  EXPECT_EQ(runShell("/C COPY C:\\IZVESTAJ.PRN LPT1/B"), 1) << "and the copy fails at once, without waiting";
  fs::remove(fifo);

  const Listener printer = fifoPrinter();
  ASSERT_GE(printer.reader, 0);
  ASSERT_GE(printer.keep, 0);
  auto got = std::async(std::launch::async, [reader = printer.reader] {
    std::string b;
    char buf[4096];
    for (ssize_t n; (n = ::read(reader, buf, sizeof buf)) > 0;) b.append(buf, static_cast<std::size_t>(n));
    ::close(reader);
    return b;
  });
  EXPECT_TRUE(lptReady());
  EXPECT_EQ(runShell("/C COPY C:\\IZVESTAJ.PRN LPT1/B"), 0);
  ::close(printer.keep);
  EXPECT_EQ(got.get(), reportBytes());
}

// A printer that stops taking bytes ends the job with an error, not a hang.
TEST_F(Lpt, AStalledPrinterEndsTheJob) {
  const Listener printer = fifoPrinter();  // listens, never reads
  ASSERT_GE(printer.reader, 0);
  EXPECT_EQ(copyToLpt("C:\\IZVESTAJ.PRN", 0.1), ETIMEDOUT);
  ::close(printer.reader);
  ::close(printer.keep);
}

// A port whose reader goes away mid-job fails the job; the program lives on.
TEST_F(Lpt, APrinterGoneMidJobFailsTheJob) {
  const Listener printer = fifoPrinter();
  ASSERT_GE(printer.reader, 0);
  ASSERT_GE(printer.keep, 0);
  auto took = std::async(std::launch::async, [reader = printer.reader] {
    char buf[100];
    const ssize_t n = ::read(reader, buf, sizeof buf);
    ::close(reader);
    return n;
  });
  EXPECT_EQ(copyToLpt("C:\\IZVESTAJ.PRN"), EPIPE);
  EXPECT_GT(took.get(), 0);
  ::close(printer.keep);
}

TEST_F(Lpt, WhatCannotBePrintedIsReported) {
  port(drive / "NEMA" / "lpt1.out");
  EXPECT_FALSE(lptReady()) << "a folder that is not there";
  EXPECT_EQ(runShell("/C COPY C:\\IZVESTAJ.PRN LPT1/B"), 1);
  port(drive / "lpt1.out");
  EXPECT_EQ(runShell("/C COPY C:\\NEMA.PRN LPT1/B"), 1) << "a missing file";
  EXPECT_FALSE(fs::exists(drive / "lpt1.out"));
  EXPECT_EQ(copyToLpt("C:\\"), EISDIR);
  // Only the copy to the port is offered.
  for (const char* other : {"/C DEL C:\\IZVESTAJ.PRN", "/C COPY C:\\IZVESTAJ.PRN C:\\B.PRN", "COPY C:\\IZVESTAJ.PRN LPT1/B",
                            "/C COPY LPT1/B", ""})
    EXPECT_EQ(runShell(other), -1) << other;
  EXPECT_TRUE(fs::exists(drive / "IZVESTAJ.PRN"));
}

TEST_F(Lpt, TheDefaultPortIsTheParallelDevice) {
  unsetenv("ZELK_LPT1");
  EXPECT_EQ(lptTarget(), fs::exists("/dev/usb/lp0") ? "/dev/usb/lp0" : "/dev/lp0");
}

// A CUPS queue gets a raw job through lp, its bytes on standard input.
TEST_F(Lpt, ACupsQueueGetsARawJob) {
  const fs::path bin = drive / "bin";
  fs::create_directories(bin);
  writeScript(bin / "lp", "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/lp.args\"\ncat > \"$(dirname \"$0\")/lp.job\"\n");
  writeScript(bin / "lpstat", "case \"$2\" in MATRICNI) echo \"$2 accepting requests since now\";;"
                              " STARI) echo \"$2 not accepting requests\";; *) exit 1;; esac\n");
  const std::string path = std::getenv("PATH");
  setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
  setenv("ZELK_LPT1", "cups:MATRICNI", 1);
  EXPECT_TRUE(lptReady());
  EXPECT_EQ(runShell("/C COPY C:\\IZVESTAJ.PRN LPT1/B"), 0);
  EXPECT_EQ(drive.read("bin/lp.job"), reportBytes());
  EXPECT_EQ(drive.read("bin/lp.args"), "-d\nMATRICNI\n-o\nraw\n");
  setenv("ZELK_LPT1", "cups:STARI", 1);
  EXPECT_FALSE(lptReady());
  setenv("ZELK_LPT1", "cups:NEMA", 1);
  EXPECT_FALSE(lptReady());
  writeScript(bin / "lp", "exit 1\n");
  EXPECT_EQ(runShell("/C COPY C:\\IZVESTAJ.PRN LPT1/B"), 1);
  setenv("PATH", path.c_str(), 1);
}

class ViewerPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"ZELK_NOTEPAD", "ZELK_WORDPAD", "VISUAL", "EDITOR"}) unsetenv(v);
    writeScript(drive / "viewer.sh", "printf '%s\\n' \"$0\" \"$@\" > \"$(dirname \"$0\")/args.txt\"\n");
  }
  void TearDown() override {
    for (const char* v : {"ZELK_NOTEPAD", "ZELK_WORDPAD"}) unsetenv(v);
  }
  testsupport::TempDrive drive;
};

TEST_F(ViewerPrograms, NotepadAndWordpadExistWhenTheirHostProgramsDo) {
  for (const char* p : {kNotepadPath, kWordpadPath, "c:\\windows\\notepad.exe"}) {
    EXPECT_FALSE(platform::files::exists(p)) << p;
    EXPECT_FALSE(programExists(p)) << p;
  }
  setenv("ZELK_NOTEPAD", (drive / "viewer.sh").c_str(), 1);
  EXPECT_TRUE(platform::files::exists("C:\\WINDOWS\\NOTEPAD.EXE"));
  EXPECT_TRUE(platform::files::exists(kWordpadPath)) << "WordPad falls back on the editor";
  unsetenv("ZELK_NOTEPAD");
  setenv("ZELK_WORDPAD", (drive / "viewer.sh").c_str(), 1);
  EXPECT_FALSE(platform::files::exists(kNotepadPath));
  EXPECT_TRUE(programExists(kWordpadPath));
  drive.write("A.TXT", "abc");
  EXPECT_EQ(runAndWait(kWordpadPath, {"C:\\a.txt"}), 0);
  EXPECT_EQ(drive.read("args.txt"), (drive / "viewer.sh").string() + "\n" + (drive / "A.TXT").string() + "\n");
  // A real file at a virtual path changes nothing: the host program decides.
  unsetenv("ZELK_WORDPAD");
  drive.write("Program Files/Accessories/WORDPAD.EXE", "MZ");
  EXPECT_FALSE(platform::files::exists(kWordpadPath));
}

TEST_F(ViewerPrograms, AProgramFileStartsOnlyWhenItIsAHostExecutable) {
  drive.write("PROG/LIST.EXE", "MZ\x90");
  EXPECT_TRUE(platform::files::exists("C:\\PROG\\LIST.EXE"));
  EXPECT_FALSE(programExists("C:\\PROG\\LIST.EXE")) << "a Windows program file is no program here";
  EXPECT_EQ(runAndWait("C:\\PROG\\LIST.EXE", {}), -1);
  fs::copy_file(drive / "viewer.sh", drive / "PROG" / "LIST.EXE", fs::copy_options::overwrite_existing);
  EXPECT_TRUE(programExists("C:\\prog\\list.exe"));
  drive.write("R.TXT", "r");
  EXPECT_EQ(runAndWait("C:\\PROG\\LIST.EXE", {"C:\\R.TXT"}), 0);
  EXPECT_EQ(drive.read("PROG/args.txt"), (drive / "PROG" / "LIST.EXE").string() + "\n" + (drive / "R.TXT").string() + "\n");
}

}  // namespace
