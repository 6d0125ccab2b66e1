#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_drive.h"
#include "platform/files/file_services.h"
#include "platform/files/wildcard.h"

namespace fs = std::filesystem;
using namespace platform::files;

// One pattern and name pair, and whether wildcardMatch must accept it.
struct WildCase {
  const char* pattern;
  const char* name;
  bool match;
};

class WildcardCases : public ::testing::TestWithParam<WildCase> {};

// The pattern and name go into the failure message because the cases carry no labels of their own.
TEST_P(WildcardCases, MatchesAsDosDoes) {
  const auto& c = GetParam();
  EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

// "S?RVER.*" rejects "SRVER.DBF" because ? must take exactly one character. "A*B*C" rejects
// "AXXBYY" because nothing after the last B is a C. A name with no dot still matches "*.*" and
// "README.*".
INSTANTIATE_TEST_SUITE_P(Dos, WildcardCases,
                         ::testing::Values(WildCase{"*.*", "SERVER.DBF", true},
                                           WildCase{"*.*", "README", true},   // no dot still matches
                                           WildCase{"*.DBF", "server.dbf", true},
                                           WildCase{"*.DBF", "SERVER.DBT", false},
                                           WildCase{"S?RVER.*", "SERVER.DBF", true},
                                           WildCase{"S?RVER.*", "SRVER.DBF", false},
                                           WildCase{"README.*", "README", true},
                                           WildCase{"*", "A.B.C", true},
                                           WildCase{"A*B*C", "AXXBYYC", true},
                                           WildCase{"A*B*C", "AXXBYY", false},
                                           WildCase{"Z*.TMP", "Z12.TMP", true},
                                           WildCase{"2001", "2001", true}));

class FileServicesTest : public ::testing::Test {
 protected:
  // Two files of 5 and 6 bytes, with names in different letter case, and a subfolder. Later tests
  // rely on these sizes and on a.dbf being found as A.DBF.
  void SetUp() override {
    fs::create_directories(drive / "DATA" / "Sub");
    std::ofstream(drive / "DATA" / "a.dbf") << "alpha";
    std::ofstream(drive / "DATA" / "B.DBF") << "bravo!";
  }
  testsupport::TempDrive drive;
};

// An unknown drive letter or a missing folder gives false, not an error. A pattern can also match
// a folder.
TEST_F(FileServicesTest, ExistsMatchesFilesAndFoldersWithWildcards) {
  EXPECT_TRUE(exists("C:\\DATA"));
  EXPECT_TRUE(exists("c:\\data\\SUB"));
  EXPECT_TRUE(exists("C:\\DATA\\*.DBF"));
  EXPECT_TRUE(exists("C:\\DATA\\S*"));          // a folder matches a pattern too
  EXPECT_FALSE(exists("C:\\DATA\\*.TXT"));
  EXPECT_FALSE(exists("C:\\NOWHERE\\*.*"));
  EXPECT_FALSE(exists("Q:\\DATA"));
}

// The order ignores case. A plain byte sort would put B.DBF (66) before a.dbf (97), but here
// a.dbf, B.DBF and Sub come in that order. The size of a.dbf is 5, the length of "alpha".
TEST_F(FileServicesTest, FindListsMatchesSortedByName) {
  auto entries = find("C:\\DATA\\*.*");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "a.dbf");
  EXPECT_EQ(entries[0].size, 5u);
  EXPECT_EQ(entries[0].dosPath, "C:\\DATA\\a.dbf");
  EXPECT_EQ(entries[1].name, "B.DBF");
  EXPECT_TRUE(entries[2].folder);
}

// Seek returns the new position. With origin 2, counted from the end, seek(0, 2) gives 10, the
// file's length. createNew refuses an existing file, and a failed open keeps its errno in
// lastError.
TEST_F(FileServicesTest, HandlesReadWriteSeekAndReportErrors) {
  File f = File::create("C:\\DATA\\NEW.TXT");
  ASSERT_TRUE(f.isOpen());
  EXPECT_EQ(f.write("0123456789"), 10);
  EXPECT_EQ(f.seek(3), 3);
  char buf[4] = {};
  EXPECT_EQ(f.read(buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), "3456");
  EXPECT_EQ(f.seek(0, 2), 10);
  EXPECT_TRUE(f.flush());
  EXPECT_TRUE(f.close());

  EXPECT_EQ(readWhole("c:\\data\\new.txt"), "0123456789");
  EXPECT_FALSE(File::createNew("C:\\DATA\\NEW.TXT").isOpen());
  File missing = File::open("C:\\DATA\\NONE.TXT");
  EXPECT_FALSE(missing.isOpen());
  EXPECT_EQ(missing.lastError(), ENOENT);
  EXPECT_FALSE(readWhole("C:\\DATA\\NONE.TXT").has_value());
}

// A file opened for reading goes through a cache and keeps its position
// itself; every read and seek must give what the system's own calls give
// on the same file opened for writing too.
TEST_F(FileServicesTest, ReadsThroughTheCacheMatchTheSystemsOwnReadsAndSeeks) {
  // Each byte depends on its position, so a read from the wrong offset shows up as a mismatch.
  std::string content(200'000, '\0');
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  ASSERT_EQ(writeWhole("C:\\DATA\\BIG.TXT", content), 0);
  File cached = File::open("C:\\DATA\\BIG.TXT");
  File plain = File::open("C:\\DATA\\BIG.TXT", Access::ReadWrite);
  ASSERT_TRUE(cached.isOpen() && plain.isOpen());
  struct Step {
    char op;  // 'r' read count, 's' seek offset/origin
    long long a;
    int origin;
  };
  // Origins 0, 1 and 2 count from the start, the current position and the end. The steps cross
  // offsets near 65,536 and 131,070, seek before the start and past the end, and read zero bytes.
  // After seeking to 7, reading 199,990 bytes reaches 199,997, so the last read of 100 can get
  // only 3.
  const Step steps[] = {
      {'r', 10, 0},      {'r', 1000, 0},     {'s', -5, 1},      {'r', 20, 0},     {'s', 65'530, 0},
      {'r', 12, 0},      {'r', 70'000, 0},   {'s', 0, 1},       {'s', -100, 2},   {'r', 1000, 0},
      {'r', 5, 0},       {'s', -1, 0},       {'r', 3, 0},       {'s', 10, 2},     {'r', 4, 0},
      {'s', 131'070, 0}, {'r', 65'536, 0},   {'s', -300'000, 1}, {'s', 7, 0},     {'r', 0, 0},
      {'r', 199'990, 0}, {'r', 100, 0},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(std::string(1, st.op) + " " + std::to_string(st.a) + " " + std::to_string(st.origin));
    if (st.op == 's') {
      EXPECT_EQ(cached.seek(st.a, st.origin), plain.seek(st.a, st.origin));
      continue;
    }
    // Both buffers start filled with '?', so bytes a short read leaves alone compare equal only if
    // both handles leave the same ones.
    std::string a(static_cast<std::size_t>(st.a), '?'), b = a;
    const long got = cached.read(a.data(), static_cast<long>(st.a));
    EXPECT_EQ(got, plain.read(b.data(), static_cast<long>(st.a)));
    EXPECT_TRUE(a == b);
    EXPECT_EQ(cached.seek(0, 1), plain.seek(0, 1));
  }
}

// makeFolder creates one level only. It gives EEXIST when the folder is already there and ENOENT
// when the parent or the drive is missing. A second erase of the same file gives ENOENT.
TEST_F(FileServicesTest, FolderCopyRenameAndErase) {
  EXPECT_EQ(makeFolder("C:\\DATA\\NEW"), 0);
  EXPECT_EQ(makeFolder("C:\\DATA\\NEW"), EEXIST);
  EXPECT_EQ(makeFolder("C:\\DATA\\X\\Y"), ENOENT);  // one level only
  EXPECT_EQ(makeFolder("Q:\\X"), ENOENT);
  EXPECT_EQ(copyFile("C:\\DATA\\A.DBF", "C:\\DATA\\NEW\\COPY.DBF"), 0);
  EXPECT_EQ(readWhole("C:\\DATA\\NEW\\COPY.DBF"), "alpha");
  EXPECT_EQ(renameFile("C:\\DATA\\NEW\\COPY.DBF", "C:\\DATA\\NEW\\MOVED.DBF"), 0);
  EXPECT_TRUE(modificationTime("C:\\DATA\\NEW\\MOVED.DBF").has_value());
  EXPECT_EQ(erase("C:\\DATA\\NEW\\MOVED.DBF"), 0);
  EXPECT_EQ(erase("C:\\DATA\\NEW\\MOVED.DBF"), ENOENT);
  EXPECT_NE(copyFile("C:\\DATA\\NONE", "C:\\DATA\\X"), 0);
}
