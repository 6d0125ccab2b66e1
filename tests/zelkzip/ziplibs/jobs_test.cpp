#include <gtest/gtest.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include <functional>
#include <optional>
#include <regex>

#include "aunzip32.h"
#include "azip32.h"
#include "deflate_codec.h"
#include "largest_allocation.h"
#include "pack_job.h"
#include "platform/files/work_files.h"
#include "platform/text/cp1252.h"
#include "support/zip_fixture.h"
#include "unpack_job.h"
#include "zip_bytes.h"
#include "zip_fields.h"
#include "zip_reader.h"
#include "zip_writer.h"

namespace fs = std::filesystem;
using ziptest::quoted;
using ziptest::readFile;
using ziptest::run;

namespace {

struct Message {
  int number;
  std::string text;
};
std::vector<Message> gMessages;
void collect(void*, int number, const char* text) { gMessages.push_back({number, text}); }

unsigned at16(const std::string& zip, std::size_t at) {
  return static_cast<unsigned char>(zip[at]) | static_cast<unsigned char>(zip[at + 1]) << 8;
}
void patch32(std::string& zip, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
// A container of one entry, deflated unless told otherwise.
std::string oneEntryContainer(const fs::path& at, const std::string& data, bool deflate = true) {
  ziplib::ContainerWriter w(at);
  ziplib::EntryData e;
  e.name = "T.DBF";
  e.size = data.size();
  e.crc = ziplib::crc32Update(0, data.data(), data.size());
  const auto deflated = ziplib::deflateWhole(data);
  e.method = deflate && deflated ? ziplib::kMethodDeflated : ziplib::kMethodStored;
  w.addWhole(e, e.method == ziplib::kMethodDeflated ? *deflated : data);
  w.commit();
  return readFile(at);
}
// Where the local header and the central record keep the compressed and
// the uncompressed size.
constexpr std::size_t kLocalCompressed = 18, kLocalSize = 22, kCentralCompressed = 20, kCentralSize = 24;

// Containers put together field by field, of stored entries, for damage
// no writer makes: records placed at will.
struct Record {
  std::string name, data;
  std::uint64_t offset;  // of the local header the record names
  bool zip64 = false;    // sizes and offset in the record's ZIP64 field
};
void put16s(std::string& out, std::initializer_list<std::uint16_t> values) {
  for (std::uint16_t v : values) ziplib::put16(out, v);
}
std::string zip64Extra(std::initializer_list<std::uint64_t> values) {
  std::string out;
  put16s(out, {ziplib::kExtraZip64, static_cast<std::uint16_t>(8 * values.size())});
  for (std::uint64_t v : values) ziplib::put64(out, v);
  return out;
}
// The local header of a stored entry; with zip64 its sizes are in its
// ZIP64 field, after the extra blocks given in extraFirst. The data
// follows unless only the header is wanted.
std::string storedLocal(const std::string& name, const std::string& data, bool zip64 = false,
                        std::optional<std::uint32_t> crc = std::nullopt, std::uint64_t size = 0,
                        const std::string& extraFirst = "") {
  if (!crc) size = data.size();
  std::string out;
  ziplib::put32(out, 0x04034b50);
  put16s(out, {45, 0, 0, 0, 0x21});  // version, flags, method, time, date
  ziplib::put32(out, crc ? *crc : ziplib::crc32Update(0, data.data(), data.size()));
  const std::uint32_t size32 = zip64 ? ziplib::kMax32 : static_cast<std::uint32_t>(size);
  ziplib::put32(out, size32);
  ziplib::put32(out, size32);
  const std::string extra = extraFirst + (zip64 ? zip64Extra({size, size}) : "");
  put16s(out, {static_cast<std::uint16_t>(name.size()), static_cast<std::uint16_t>(extra.size())});
  return out + name + extra + (crc ? "" : data);
}
// The central directory and end record for the records, the body being
// bodySize bytes long (only its size matters).
std::string directoryFor(std::uint64_t bodySize, const std::vector<Record>& records,
                         std::uint32_t crc = 0, std::uint64_t size = 0) {
  std::string dir;
  for (const Record& r : records) {
    const bool given = !r.data.empty() || size == 0;
    const std::uint64_t n = given ? r.data.size() : size;
    ziplib::put32(dir, 0x02014b50);
    put16s(dir, {45, 45, 0, 0, 0, 0x21});  // versions, flags, method, time, date
    ziplib::put32(dir, given ? ziplib::crc32Update(0, r.data.data(), r.data.size()) : crc);
    const std::string extra = r.zip64 ? zip64Extra({n, n, r.offset}) : "";
    ziplib::put32(dir, r.zip64 ? ziplib::kMax32 : static_cast<std::uint32_t>(n));
    ziplib::put32(dir, r.zip64 ? ziplib::kMax32 : static_cast<std::uint32_t>(n));
    // name, extra, comment, disk, internal
    put16s(dir, {static_cast<std::uint16_t>(r.name.size()), static_cast<std::uint16_t>(extra.size()), 0, 0, 0});
    ziplib::put32(dir, 0);  // external attributes
    ziplib::put32(dir, r.zip64 ? ziplib::kMax32 : static_cast<std::uint32_t>(r.offset));
    dir += r.name + extra;
  }
  std::string end;
  const bool wide = bodySize >= ziplib::kMax32;
  if (wide) {  // the ZIP64 end record and its locator
    ziplib::put32(end, 0x06064b50);
    ziplib::put64(end, 44);
    put16s(end, {45, 45});
    ziplib::put32(end, 0);
    ziplib::put32(end, 0);
    ziplib::put64(end, records.size());
    ziplib::put64(end, records.size());
    ziplib::put64(end, dir.size());
    ziplib::put64(end, bodySize);
    ziplib::put32(end, 0x07064b50);
    ziplib::put32(end, 0);
    ziplib::put64(end, bodySize + dir.size());
    ziplib::put32(end, 1);
  }
  ziplib::put32(end, 0x06054b50);
  const auto count = static_cast<std::uint16_t>(records.size());
  put16s(end, {0, 0, count, count});
  ziplib::put32(end, static_cast<std::uint32_t>(dir.size()));
  ziplib::put32(end, wide ? ziplib::kMax32 : static_cast<std::uint32_t>(bodySize));
  ziplib::put16(end, 0);
  return dir + end;
}
std::string withDirectory(const std::string& body, const std::vector<Record>& records) {
  return body + directoryFor(body.size(), records);
}

// The extra field of the container's first local header.
std::string_view firstLocalExtra(const std::string& zip) {
  return std::string_view(zip).substr(30 + at16(zip, 26), at16(zip, 28));
}

class JobsTest : public ::testing::Test {
 protected:
  int unpack(aunzip32::Mode mode, const std::string& archive, const std::string& target = "",
             const std::string& include = "*.*") {
    gMessages.clear();
    aunzip32::UnpackJob job;
    job.callback = collect;
    job.archive = archive;
    job.mode = mode;
    job.target = target;
    job.include = include;
    return aunzip32::runUnpackJob(job);
  }
  // Packs C:\D into the container and has Info-ZIP test it.
  void packFolderD(const std::string& container) {
    azip32::PackJob job;
    job.archive = "C:\\" + container;
    job.include = "C:\\D\\*.*|";
    ASSERT_EQ(azip32::runPackJob(job), AZIP_OK);
    if (ziptest::haveTool("unzip")) {
      EXPECT_EQ(run("unzip -tq " + quoted(drive / container) + " >/dev/null"), 0);
    }
  }
  std::vector<std::string> texts(int number) const {
    std::vector<std::string> out;
    for (const auto& m : gMessages)
      if (m.number == number) out.push_back(m.text);
    return out;
  }
  // Files of a host folder, temporary ones included.
  static std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.is_regular_file()) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  testsupport::TempDrive drive;
};

TEST_F(JobsTest, Zip64LocalHeadersAreWrittenAndReadBack) {
  ziptest::writeFile(drive / "D" / "A.DBF", ziptest::tableBytes(1, 500));
  std::string big;
  while (big.size() < (33u << 20)) big += ziptest::tableBytes(static_cast<int>(big.size()), 4000);
  ziptest::writeFile(drive / "D" / "BIG.DBF", big);
  azip32::PackJob job;
  job.archive = "C:\\Z64.ZIP";
  job.include = "C:\\D\\*.*|";
  job.forceZip64 = true;
  ASSERT_EQ(azip32::runPackJob(job), AZIP_OK);

  const std::string zip = readFile(drive / "Z64.ZIP");
  EXPECT_TRUE(ziplib::findExtra(firstLocalExtra(zip), ziplib::kExtraZip64));
  if (ziptest::haveTool("unzip")) {
    EXPECT_EQ(run("unzip -tq " + quoted(drive / "Z64.ZIP") + " >/dev/null"), 0);
  }
  EXPECT_EQ(unpack(aunzip32::Mode::Test, "C:\\Z64.ZIP"), AUNZIP_OK);
  EXPECT_TRUE(gMessages.empty());
  EXPECT_EQ(unpack(aunzip32::Mode::Extract, "C:\\Z64.ZIP", "C:\\OUT"), AUNZIP_OK);
  EXPECT_EQ(readFile(drive / "OUT" / "A.DBF"), ziptest::tableBytes(1, 500));
  EXPECT_TRUE(readFile(drive / "OUT" / "BIG.DBF") == big);
}

// Sound ZIP64 containers failed our own test ("local header CRC or sizes
// differ from the central directory"): the central directory's ZIP64 field
// was not applied to sizes and offsets, and listings showed 4294967295.
TEST_F(JobsTest, Zip64FieldsOfTheCentralDirectoryAreApplied) {
  const std::string a = ziptest::tableBytes(4, 30), b = "b";
  struct Case {
    const char* what;
    std::function<bool()> make;  // false when it cannot be made here
  };
  const std::vector<Case> cases = {
      {"sizes and offsets all in ZIP64 fields",
       [&] {
         const std::string la = storedLocal("A.DBF", a, true), lb = storedLocal("B.TXT", b, true);
         ziptest::writeFile(drive / "Z.ZIP", withDirectory(la + lb, {{"A.DBF", a, 0, true}, {"B.TXT", b, la.size(), true}}));
         return true;
       }},
      {"Info-ZIP zip -fz",
       [&] {
         if (!ziptest::haveTool("zip")) return false;
         ziptest::writeFile(drive / "IZ" / "A.DBF", a);
         ziptest::writeFile(drive / "IZ" / "B.TXT", b);
         fs::remove(drive / "Z.ZIP");
         return run("cd " + quoted(drive / "IZ") + " && zip -q -X -fz ../Z.ZIP A.DBF B.TXT") == 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.make()) continue;
    EXPECT_EQ(unpack(aunzip32::Mode::Test, "C:\\Z.ZIP"), AUNZIP_OK);
    EXPECT_TRUE(gMessages.empty()) << gMessages.front().text;
    EXPECT_EQ(unpack(aunzip32::Mode::View, "C:\\Z.ZIP"), AUNZIP_OK);
    ASSERT_EQ(gMessages.size(), 2u);
    // name, method, bare name, size: the true size, not 4294967295
    EXPECT_EQ(std::regex_replace(gMessages[0].text, std::regex(R"(^([^|]*)\|[^|]*\|([^|]*\|[^|]*)\|.*)"), "$1 $2"),
              "A.DBF A.DBF|" + std::to_string(a.size()));
    fs::remove_all(drive / "OUT");
    EXPECT_EQ(unpack(aunzip32::Mode::Extract, "C:\\Z.ZIP", "C:\\OUT"), AUNZIP_OK);
    EXPECT_EQ(readFile(drive / "OUT" / "A.DBF"), a);
    EXPECT_EQ(readFile(drive / "OUT" / "B.TXT"), b);
  }
}

TEST_F(JobsTest, MoreThan65535EntriesNeedZip64AndGetIt) {
  {
    ziplib::ContainerWriter w(drive / "MANY.ZIP");
    ziplib::EntryData e;
    char name[16];
    for (int i = 0; i < 70000; ++i) {
      std::snprintf(name, sizeof name, "F%05d", i);
      e.name = name;
      w.addWhole(e, "");
    }
    w.commit();
  }
  EXPECT_NE(readFile(drive / "MANY.ZIP").find("PK\x06\x06"), std::string::npos);  // the ZIP64 end record
  ziplib::ContainerReader r(drive / "MANY.ZIP");
  EXPECT_EQ(r.entries().size(), 70000u);
  EXPECT_EQ(r.entries().back().name, "F69999");
  if (ziptest::haveTool("unzip")) {
    EXPECT_EQ(run("unzip -tq " + quoted(drive / "MANY.ZIP") + " >/dev/null"), 0);
  }
}

// Entries made elsewhere (Windows tools, "\" a separator) must be names
// Windows could create; entries made on Unix, as ours are, carry host
// names and come back exactly. Neither ever writes outside the target.
TEST_F(JobsTest, ExtractionWritesOnlySafeBareNamesInsideTheTarget) {
  const std::vector<std::string> names = {"../../ESCAPE.TXT", "..", ".", "", "C:EVIL.TXT", "DIR\\..",
                                          "SUB/OK.TXT", "A|B.TXT", "WILD*.TXT", "DIR/"};
  {
    ziplib::ContainerWriter w(drive / "UNIX.ZIP");
    for (const std::string& name : names) {
      ziplib::EntryData e;
      e.name = name;
      e.size = 4;
      e.crc = ziplib::crc32Update(0, "data", 4);
      w.addWhole(e, "data");
    }
    w.commit();
  }
  std::string body;
  std::vector<Record> records;
  for (const std::string& name : names) {
    records.push_back({name, "data", body.size()});
    body += storedLocal(name, "data");
  }
  ziptest::writeFile(drive / "DOS.ZIP", withDirectory(body, records));

  struct Case {
    const char* made;
    std::string zip;
    std::vector<std::string> written, items;
    std::size_t problems;
  };
  const std::vector<Case> cases = {
      {"elsewhere", "DOS.ZIP", {"ESCAPE.TXT", "OK.TXT"},
       {"..\\..\\ESCAPE.TXT|C:\\T\\ESCAPE.TXT|", "SUB\\OK.TXT|C:\\T\\OK.TXT|"}, 7},
      {"on Unix", "UNIX.ZIP", {"A|B.TXT", "C:EVIL.TXT", "DIR\\..", "ESCAPE.TXT", "OK.TXT", "WILD*.TXT"},
       {"..\\..\\ESCAPE.TXT|C:\\T\\ESCAPE.TXT|", "C:EVIL.TXT|C:\\T\\C:EVIL.TXT|", "DIR\\..|C:\\T\\DIR\\..|",
        "SUB\\OK.TXT|C:\\T\\OK.TXT|", "A_B.TXT|C:\\T\\A_B.TXT|", "WILD*.TXT|C:\\T\\WILD*.TXT|"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.made);
    fs::remove_all(drive / "T");
    fs::create_directories(drive / "T");
    EXPECT_EQ(unpack(aunzip32::Mode::Extract, "C:\\" + c.zip, "C:\\T"), AUNZIP_E_DAMAGED);
    EXPECT_EQ(filesIn(drive / "T"), c.written);
    EXPECT_EQ(filesIn(drive.root()), (std::vector<std::string>{"DOS.ZIP", "UNIX.ZIP"}));
    EXPECT_EQ(texts(AUNZIP_MSG_ITEM), c.items);
    EXPECT_EQ(texts(AUNZIP_MSG_PROBLEM).size(), c.problems);  // "", ".", "..", and more when made elsewhere
  }
}

// The same name twice: one file, the later entry's. Names that differ
// only in case or in a trailing dot are different host files: both come
// back (only one came back, and a restore lost the other table).
TEST_F(JobsTest, TheLaterOfTwoEntriesOfOneNameStands) {
  struct Case {
    const char* fault;
    std::string first, second;
    std::size_t files;
  };
  const std::vector<Case> cases = {
      {"the same name", "X.TXT", "X.TXT", 1},
      {"names differing in case", "x.txt", "X.TXT", 2},
      {"names beyond ASCII differing in case", "\xE8.TXT", "\xC8.TXT", 2},
      {"a name with a trailing dot", "Y.", "Y", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    ziptest::writeFile(drive / "TWO.ZIP", withDirectory(storedLocal(c.first, "first") + storedLocal(c.second, "second"),
                                                        {{c.first, "first", 0}, {c.second, "second", 35u + std::uint32_t(c.first.size())}}));
    fs::remove_all(drive / "OUT");
    EXPECT_EQ(unpack(aunzip32::Mode::Extract, "C:\\TWO.ZIP", "C:\\OUT"), AUNZIP_OK);
    const auto files = filesIn(drive / "OUT");
    ASSERT_EQ(files.size(), c.files) << ::testing::PrintToString(files);
    EXPECT_EQ(readFile(drive / "OUT" / platform::text::cp1252ToUtf8(c.second)), "second");
  }
}

// Host files were lost or mixed up while the run reported success: of two
// names differing in case or in characters Windows-1252 lacks only one was
// stored, "A.DBF." was stored with A.DBF's bytes, and a name holding "\",
// a trailing dot or blank failed every run. Each is stored once under its
// exact name and comes back so.
TEST_F(JobsTest, EveryHostNameIsStoredExactlyAndComesBack) {
  const std::vector<std::string> hostNames = {"case.dbf", "CASE.DBF", "\u010D.DBF", "\u0107.DBF", "A.DBF", "A.DBF.",
                                              "T.DBF ", "a\\b.DBF", "\u0436\u0443\u0440\u043D\u0430\u043B.DBF",
                                              "line\nbreak.DBF"};
  for (std::size_t i = 0; i < hostNames.size(); ++i)
    ziptest::writeFile(drive / "D" / hostNames[i], "table " + std::to_string(i));
  azip32::PackJob job;
  job.archive = "C:\\ALL.ZIP";
  job.include = "C:\\D\\*.*|";
  ASSERT_EQ(azip32::runPackJob(job), AZIP_OK);
  EXPECT_EQ(unpack(aunzip32::Mode::Test, "C:\\ALL.ZIP"), AUNZIP_OK);
  EXPECT_TRUE(gMessages.empty());
  EXPECT_EQ(unpack(aunzip32::Mode::View, "C:\\ALL.ZIP"), AUNZIP_OK);
  EXPECT_EQ(gMessages.size(), hostNames.size());
  // The operator reads names in Windows-1252, with "?" for what it lacks.
  for (const auto& m : gMessages) EXPECT_EQ(m.text.find('\xE8'), std::string::npos) << m.text;
  EXPECT_NE(std::find_if(gMessages.begin(), gMessages.end(), [](const Message& m) { return m.text.rfind("?.DBF|", 0) == 0; }),
            gMessages.end());

  EXPECT_EQ(unpack(aunzip32::Mode::Extract, "C:\\ALL.ZIP", "C:\\OUT"), AUNZIP_OK);
  EXPECT_EQ(filesIn(drive / "OUT").size(), hostNames.size());
  for (std::size_t i = 0; i < hostNames.size(); ++i)
    EXPECT_EQ(readFile(drive / "OUT" / hostNames[i]), "table " + std::to_string(i)) << hostNames[i];
  if (ziptest::haveTool("unzip")) {
    EXPECT_EQ(run("unzip -tq " + quoted(drive / "ALL.ZIP") + " >/dev/null"), 0);
  }
}

// Special files hung the run: a FIFO in the data folder until it was
// killed, /dev/zero (through a symlink) grew the container without end, a
// socket failed every run, a FIFO as the container hung its test. Packing
// takes only regular files, refuses a special file named alone, and no
// reader opens one for blocking reads.
TEST_F(JobsTest, SpecialFilesAreSkippedOrRefusedWithoutHanging) {
  ziptest::writeFile(drive / "D" / "A.DBF", "a");
  ASSERT_EQ(::mkfifo((drive / "D" / "P.DBF").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", drive / "D" / "ZERO.DBF");
  fs::create_symlink("A.DBF", drive / "D" / "L.DBF");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, "D/S.DBF");  // the test stands at the drive's root
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

  azip32::PackJob job;
  job.archive = "C:\\T.ZIP";
  job.include = "C:\\D\\*.*|";
  ASSERT_EQ(azip32::runPackJob(job), AZIP_OK);
  std::vector<std::string> stored;
  const ziplib::ContainerReader packed(drive / "T.ZIP");  // alive while its entries are walked
  for (const auto& e : packed.entries()) stored.emplace_back(e.name);
  EXPECT_EQ(stored, (std::vector<std::string>{"A.DBF", "L.DBF"}));

  for (const char* alone : {"C:\\D\\P.DBF|", "C:\\D\\ZERO.DBF|", "C:\\D\\S.DBF|"}) {
    job.include = alone;
    EXPECT_EQ(azip32::runPackJob(job), AZIP_E_READ) << alone;
  }
  ::close(sock);

  // A FIFO as the container: packing replaces it, testing refuses it.
  ASSERT_EQ(::mkfifo((drive / "F.ZIP").c_str(), 0600), 0);
  EXPECT_EQ(unpack(aunzip32::Mode::Test, "C:\\F.ZIP"), AUNZIP_E_DAMAGED);
  EXPECT_EQ(texts(AUNZIP_MSG_ITEM), std::vector<std::string>{"C:\\F.ZIP|not a ZIP container|"});
  job.archive = "C:\\F.ZIP";
  job.include = "C:\\D\\A.DBF|";
  EXPECT_EQ(azip32::runPackJob(job), AZIP_OK);
  EXPECT_TRUE(fs::is_regular_file(drive / "F.ZIP"));
}

TEST_F(JobsTest, ExtractionHonoursTheIncludePatterns) {
  ziptest::writeFile(drive / "D" / "A.DBF", "a");
  ziptest::writeFile(drive / "D" / "A.CDX", "x");
  azip32::PackJob job;
  job.archive = "C:\\T.ZIP";
  job.include = "C:\\D\\*.*|";
  ASSERT_EQ(azip32::runPackJob(job), AZIP_OK);
  EXPECT_EQ(unpack(aunzip32::Mode::Extract, "C:\\T.ZIP", "C:\\OUT", " *.DBF |"), AUNZIP_OK);
  EXPECT_EQ(filesIn(drive / "OUT"), std::vector<std::string>{"A.DBF"});
}

TEST_F(JobsTest, EntriesSharingTheirBytesAreDamage) {
  {
    ziplib::ContainerWriter w(drive / "TWICE.ZIP");
    ziplib::EntryData e;
    e.name = "X";
    e.size = 4;
    e.crc = ziplib::crc32Update(0, "same", 4);
    w.addWhole(e, "same");
    w.addWhole(e, "same");
    w.commit();
  }
  std::string zip = readFile(drive / "TWICE.ZIP");
  patch32(zip, zip.rfind("PK\x01\x02") + 42, 0);  // the second record points at the first entry
  ziptest::writeFile(drive / "TWICE.ZIP", zip);
  EXPECT_EQ(unpack(aunzip32::Mode::Test, "C:\\TWICE.ZIP"), AUNZIP_E_DAMAGED);
  EXPECT_EQ(texts(AUNZIP_MSG_ITEM), std::vector<std::string>{"X|entry overlaps another entry|"});
}

// Sizes are claimed in the local header and the central record alike, so
// that the entry opens; what the entry can really hold is far less.
TEST_F(JobsTest, HeadersClaimingHugeSizesAreNotAllocated) {
  constexpr auto kHuge = static_cast<std::uint32_t>(ziplib::kWholeEntryLimit - 1);  // just within what is inflated whole in memory
  struct Case {
    const char* fault;
    bool deflated;
    std::vector<std::size_t> localFields, centralFields;
    std::string problem;
  };
  const std::vector<Case> cases = {
      // An inflated size no deflate stream of that length can give: the
      // output buffer was allocated at the claimed size.
      {"uncompressed size beyond the data's reach", true, {kLocalSize}, {kCentralSize},
       "data shorter than its recorded size"},
      // Compressed data running past the end of the file: the input buffer
      // was allocated at the claimed size.
      {"compressed size beyond the container's end", true, {kLocalCompressed}, {kCentralCompressed},
       "container truncated"},
      {"stored sizes beyond the container's end", false, {kLocalCompressed, kLocalSize},
       {kCentralCompressed, kCentralSize}, "container truncated"},
  };
  const std::string data = ziptest::tableBytes(7, 40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    std::string zip = oneEntryContainer(drive / "HUGE.ZIP", data, c.deflated);
    for (std::size_t field : c.localFields) patch32(zip, zip.find("PK\x03\x04") + field, kHuge);
    for (std::size_t field : c.centralFields) patch32(zip, zip.rfind("PK\x01\x02") + field, kHuge);
    ziptest::writeFile(drive / "HUGE.ZIP", zip);

    ziptest::LargestAllocation largest;
    EXPECT_EQ(unpack(aunzip32::Mode::Test, "C:\\HUGE.ZIP"), AUNZIP_E_DAMAGED);
    EXPECT_EQ(texts(AUNZIP_MSG_ITEM), std::vector<std::string>{"T.DBF|" + c.problem + "|"});
    EXPECT_EQ(unpack(aunzip32::Mode::Extract, "C:\\HUGE.ZIP", "C:\\OUT"), AUNZIP_E_DAMAGED);
    EXPECT_TRUE(filesIn(drive / "OUT").empty());
    EXPECT_LT(largest.bytes(), 2u << 20);
  }
}

// Of entries sharing bytes the first stands; the others are problems, in
// test and extract mode alike, and are never read.
TEST_F(JobsTest, EntriesSharingTheirBytesAreFoundBeforeAnyIsRead) {
  struct Case {
    const char* fault;
    std::string zip;
    std::string written;                 // the one file extraction writes
    std::vector<std::string> overlapping;  // the entries found sharing bytes
  };
  const std::string data(1000, 'z');
  std::vector<Record> many(50, Record{"A", data, 0});
  const std::string x = storedLocal("X", "same"), y = storedLocal("Y", "more");
  const std::string outer = storedLocal("OUTER", x + y);
  const std::uint32_t inside = static_cast<std::uint32_t>(outer.size() - x.size() - y.size());
  // Larger than the piece of the container a batch of entries is read
  // from: a batch of its own, the entries inside it in the batches after.
  const std::string padding(1536u << 10, 'p');
  const std::string large = storedLocal("LARGE", padding + x + y);
  const std::uint32_t insideLarge = static_cast<std::uint32_t>(large.size() - x.size() - y.size());
  const std::vector<Case> cases = {
      // A container that unpacks to far more than it holds: every record
      // was read, and extraction wrote the file fifty times.
      {"many records name one entry's data", withDirectory(storedLocal("A", data), many), "A",
       std::vector<std::string>(49, "A")},
      // Two entries inside a third but not inside each other: only
      // neighbours were compared, so the second went unseen.
      {"entries nested in another entry's data",
       withDirectory(outer, {{"OUTER", x + y, 0}, {"X", "same", inside}, {"Y", "more", inside + std::uint32_t(x.size())}}),
       "OUTER", {"X", "Y"}},
      {"entries nested in a large entry's data, in the batches after it",
       withDirectory(large, {{"LARGE", padding + x + y, 0},
                             {"X", "same", insideLarge},
                             {"Y", "more", insideLarge + std::uint32_t(x.size())}}),
       "LARGE", {"X", "Y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    ziptest::writeFile(drive / "SHARED.ZIP", c.zip);
    std::vector<std::string> overlaps;
    for (const auto& name : c.overlapping) overlaps.push_back(name + "|entry overlaps another entry|");

    EXPECT_EQ(unpack(aunzip32::Mode::Test, "C:\\SHARED.ZIP"), AUNZIP_E_DAMAGED);
    EXPECT_EQ(texts(AUNZIP_MSG_ITEM), overlaps);
    fs::remove_all(drive / "OUT");
    EXPECT_EQ(unpack(aunzip32::Mode::Extract, "C:\\SHARED.ZIP", "C:\\OUT"), AUNZIP_E_DAMAGED);
    EXPECT_EQ(texts(AUNZIP_MSG_ITEM), std::vector<std::string>{c.written + "|C:\\OUT\\" + c.written + "|"});
    EXPECT_EQ(texts(AUNZIP_MSG_PROBLEM), overlaps);
    EXPECT_EQ(filesIn(drive / "OUT"), std::vector<std::string>{c.written});
  }
}

// Entries are checked in batches read from one piece of the container,
// which leaves each entry a margin for its local extra field. A longer
// field runs out of the piece, in the middle of a batch or at its end,
// and the rest of the header (here the ZIP64 field holding the sizes) and
// the data are read from the file: the entries pass and come back byte for
// byte, and damage past the piece is still found.
TEST_F(JobsTest, LocalExtraFieldsLongerThanTheWindowsMarginAreReadFromTheFile) {
  std::string unknown;  // an extra block of a tag no reader knows
  put16s(unknown, {0x6666, 4000});
  unknown += std::string(4000, 'x');
  const std::vector<std::pair<std::string, std::string>> files = {
      {"A.DBF", ziptest::tableBytes(1, 3)}, {"LONG.DBF", ziptest::tableBytes(2, 5)},
      {"B.DBF", ziptest::tableBytes(3, 2)}, {"LAST.DBF", ziptest::tableBytes(4, 6)}};
  std::string body;
  std::vector<Record> records;
  for (const auto& [name, data] : files) {
    const bool longExtra = name == "LONG.DBF" || name == "LAST.DBF";
    records.push_back({name, data, body.size(), longExtra});
    body += storedLocal(name, data, longExtra, std::nullopt, 0, longExtra ? unknown : "");
  }
  const std::size_t lastData = body.size() - files.back().second.size();
  const std::size_t lastExtraLength = records.back().offset + 28;
  struct Case {
    const char* fault;
    std::size_t at;  // the byte of the body changed, none when past it
    char to;
    std::string problem;  // LAST.DBF's, "" when all is well
  };
  const std::vector<Case> cases = {
      {"none", body.size(), 0, ""},
      {"a byte of the last entry's data, past the window, changed", lastData + 3, '#', "CRC error"},
      // The length now reaches past the end of the file.
      {"the last entry's extra field longer than the file", lastExtraLength + 1, '\xff', "container truncated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    std::string damaged = body;
    if (c.at < damaged.size()) damaged[c.at] = c.to;
    ziptest::writeFile(drive / "LONG.ZIP", withDirectory(damaged, records));
    const std::vector<std::string> problems =
        c.problem.empty() ? std::vector<std::string>{} : std::vector<std::string>{"LAST.DBF|" + c.problem + "|"};

    EXPECT_EQ(unpack(aunzip32::Mode::Test, "C:\\LONG.ZIP"), c.problem.empty() ? AUNZIP_OK : AUNZIP_E_DAMAGED);
    EXPECT_EQ(texts(AUNZIP_MSG_ITEM), problems);
    fs::remove_all(drive / "OUT");
    EXPECT_EQ(unpack(aunzip32::Mode::Extract, "C:\\LONG.ZIP", "C:\\OUT"), c.problem.empty() ? AUNZIP_OK : AUNZIP_E_DAMAGED);
    EXPECT_EQ(texts(AUNZIP_MSG_PROBLEM), problems);
    for (const auto& [name, data] : files) {
      if (name == "LAST.DBF" && !c.problem.empty()) EXPECT_FALSE(fs::exists(drive / "OUT" / name));
      else EXPECT_EQ(readFile(drive / "OUT" / name), data) << name;
    }
  }
  if (ziptest::haveTool("unzip")) {  // the sound container is sound to Info-ZIP too
    ziptest::writeFile(drive / "LONG.ZIP", withDirectory(body, records));
    EXPECT_EQ(run("unzip -tq " + quoted(drive / "LONG.ZIP") + " >/dev/null"), 0);
  }
}

// A large central directory is read in two parts at once: whichever part
// finds damage, the message is the one its first damaged record gives.
TEST_F(JobsTest, ALargeDirectoryIsReportedByItsFirstDamagedRecord) {
  constexpr std::size_t kCount = 10000, kRecordSize = 46 + 6;
  std::string body;
  std::vector<Record> records;
  for (std::size_t i = 0; i < kCount; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "E%05zu", i);
    records.push_back({name, "d", body.size()});
    body += storedLocal(name, "d");
  }
  const std::string sound = withDirectory(body, records);
  enum Damage { Broken, Zip64Missing };
  struct Case {
    const char* fault;
    std::vector<std::pair<std::size_t, Damage>> records;
    std::string problem;
  };
  const std::string broken = "central directory damaged", missing = "central directory damaged: ZIP64 sizes missing";
  const std::vector<Case> cases = {
      {"a broken record in the second half", {{9000, Broken}}, broken},
      {"ZIP64 sizes missing in the second half", {{9000, Zip64Missing}}, missing},
      {"ZIP64 sizes missing before a broken record", {{9000, Zip64Missing}, {9500, Broken}}, missing},
      {"a broken record in the first half, ZIP64 sizes missing in the second", {{100, Broken}, {9000, Zip64Missing}}, broken},
      {"ZIP64 sizes missing in the first half, a broken record in the second", {{100, Zip64Missing}, {9000, Broken}}, missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    std::string zip = sound;
    for (const auto& [record, damage] : c.records) {
      const std::size_t at = body.size() + record * kRecordSize;
      if (damage == Broken) zip[at] = 'X';  // its signature
      else patch32(zip, at + kCentralSize, ziplib::kMax32);  // a size deferred to a ZIP64 field it lacks
    }
    ziptest::writeFile(drive / "LARGE.ZIP", zip);
    EXPECT_EQ(unpack(aunzip32::Mode::Test, "C:\\LARGE.ZIP"), AUNZIP_E_DAMAGED);
    EXPECT_EQ(texts(AUNZIP_MSG_ITEM), std::vector<std::string>{"C:\\LARGE.ZIP|" + c.problem + "|"});
  }
  ziptest::writeFile(drive / "LARGE.ZIP", sound);
  EXPECT_EQ(unpack(aunzip32::Mode::Test, "C:\\LARGE.ZIP"), AUNZIP_OK);
}

TEST_F(JobsTest, TheContainerIsNeverPackedIntoItselfAndLeavesNoTemporaryFile) {
  ziptest::writeFile(drive / "D" / "A.DBF", "a");
  azip32::PackJob job;
  job.archive = "C:\\D\\SELF.ZIP";
  job.include = "C:\\D\\*.*|";
  ASSERT_EQ(azip32::runPackJob(job), AZIP_OK);
  ASSERT_EQ(azip32::runPackJob(job), AZIP_OK);
  EXPECT_EQ(ziplib::ContainerReader(drive / "D" / "SELF.ZIP").entries().size(), 1u);
  EXPECT_EQ(filesIn(drive / "D"), (std::vector<std::string>{"A.DBF", "SELF.ZIP"}));
}

TEST_F(JobsTest, AFailedPackingLeavesTheEarlierContainerAlone) {
  ziptest::writeFile(drive / "D" / "A.DBF", "a");
  ziptest::writeFile(drive / "OLD.ZIP", "earlier");
  // A file that is listed but cannot be read: the process's memory file.
  drive.map('P', "/proc/self");
  azip32::PackJob job;
  job.archive = "C:\\OLD.ZIP";
  job.include = "C:\\D\\*.*|P:\\mem|";
  EXPECT_EQ(azip32::runPackJob(job), AZIP_E_READ);
  EXPECT_EQ(readFile(drive / "OLD.ZIP"), "earlier");
  EXPECT_EQ(filesIn(drive.root()), std::vector<std::string>{"OLD.ZIP"});

  ziptest::writeFile(drive / "FILE", "a file where a folder should be");
  job.archive = "C:\\FILE\\X.ZIP";
  job.include = "C:\\D\\*.*|";
  EXPECT_EQ(azip32::runPackJob(job), AZIP_E_WRITE);
}

// ---- large entries: blocks deflated apart, joined into one stream -----------

// Table rows that repeat across a block boundary, so that a block primed
// with the wrong bytes, or a join off by one, inflates to other data.
std::string tableOfSize(std::size_t size) {
  std::string data;
  for (int seed = 0; data.size() < size; ++seed) data += ziptest::tableBytes(seed % 7, 3000 + seed % 5);
  data.resize(size);
  return data;
}

TEST_F(JobsTest, EntriesCrossingBlockBoundariesComeBackByteForByte) {
  constexpr std::size_t B = ziplib::kBlockSize;
  static_assert(ziplib::kWholeEntryLimit == B, "the sizes below straddle both limits");
  const std::vector<std::pair<const char*, std::size_t>> sizes = {
      {"EMPTY.DBF", 0}, {"UNDER.DBF", B - 1}, {"BLOCK.DBF", B}, {"OVER.DBF", B + 1},
      {"TWO.DBF", 2 * B}, {"THREE1.DBF", 3 * B + 1}};
  for (const auto& [name, size] : sizes) ziptest::writeFile(drive / "D" / name, tableOfSize(size));
  ASSERT_NO_FATAL_FAILURE(packFolderD("BLOCKS.ZIP"));
  EXPECT_EQ(unpack(aunzip32::Mode::Test, "C:\\BLOCKS.ZIP"), AUNZIP_OK);
  EXPECT_TRUE(gMessages.empty());
  EXPECT_EQ(unpack(aunzip32::Mode::Extract, "C:\\BLOCKS.ZIP", "C:\\OUT"), AUNZIP_OK);
  for (const auto& [name, size] : sizes) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(readFile(drive / "OUT" / name) == tableOfSize(size));
  }
}

// ---- slow: entries of 4 GiB and more, many entries ---------------------------
// Run by scripts/test; a quick run leaves them out with ctest -LE slow.

using JobsSlowTest = JobsTest;

// The boundary was exact: 4 294 967 295 bytes passed our own test, one byte
// more failed it, and a data folder holding such a table could never be
// archived. A sparse file, deflated to a few MiB.
TEST_F(JobsSlowTest, EntriesOf4GiBAndMorePassOurOwnTest) {
  for (std::uint64_t size : {0x100000000ull}) {
    const fs::path file = drive / "D" / "BIG.DBF";
    fs::create_directories(file.parent_path());
    { std::ofstream(file, std::ios::binary) << "x"; }
    fs::resize_file(file, size);
    azip32::PackJob job;
    job.archive = "C:\\BIG.ZIP";
    job.include = "C:\\D\\*.*|";
    ASSERT_EQ(azip32::runPackJob(job), AZIP_OK) << size;
    EXPECT_EQ(unpack(aunzip32::Mode::Test, "C:\\BIG.ZIP"), AUNZIP_OK) << size;
    EXPECT_TRUE(gMessages.empty()) << gMessages.front().text;
    EXPECT_EQ(unpack(aunzip32::Mode::View, "C:\\BIG.ZIP"), AUNZIP_OK);
    ASSERT_EQ(gMessages.size(), 1u);
    EXPECT_EQ(gMessages[0].text.rfind("BIG.DBF|Deflated|BIG.DBF|" + std::to_string(size) + "|", 0), 0u)
        << gMessages[0].text;
    fs::remove(file);
  }
}

// An entry whose local header lies past 4 GiB: its offset is only in the
// central record's ZIP64 field. The container is sparse: a stored entry of
// 4 GiB of zeros, then a small one.
TEST_F(JobsSlowTest, AnEntryStoredPast4GiBIsFound) {
  const std::uint64_t hole = 0x100000001ull;
  std::uint32_t crc = 0;
  {
    const std::string zeros(1u << 24, '\0');
    for (std::uint64_t done = 0; done < hole; done += zeros.size())
      crc = ziplib::crc32Update(crc, zeros.data(), std::min<std::uint64_t>(zeros.size(), hole - done));
  }
  const std::string la = storedLocal("A.DBF", "", true, crc, hole);
  const std::string lb = storedLocal("B.DBF", "past 4 GiB", true);
  const std::uint64_t bAt = la.size() + hole;
  const fs::path zip = drive / "FAR.ZIP";
  {
    std::ofstream out(zip, std::ios::binary);
    out << la;
    out.seekp(static_cast<std::streamoff>(bAt));
    out << lb << directoryFor(bAt + lb.size(), {{"A.DBF", "", 0, true}, {"B.DBF", "past 4 GiB", bAt, true}}, crc, hole);
  }
  // Only the small entry is read: the large one is tested in the case above.
  EXPECT_EQ(unpack(aunzip32::Mode::View, "C:\\FAR.ZIP"), AUNZIP_OK);
  ASSERT_EQ(gMessages.size(), 2u);
  EXPECT_EQ(gMessages[0].text.rfind("A.DBF|Stored|A.DBF|4294967297|4294967297|", 0), 0u) << gMessages[0].text;
  EXPECT_EQ(unpack(aunzip32::Mode::Extract, "C:\\FAR.ZIP", "C:\\OUT", "B.DBF|"), AUNZIP_OK);
  EXPECT_TRUE(gMessages.size() == 1 && gMessages[0].number == AUNZIP_MSG_ITEM);
  EXPECT_EQ(readFile(drive / "OUT" / "B.DBF"), "past 4 GiB");
  if (ziptest::haveTool("unzip")) {
    EXPECT_EQ(run("unzip -tq " + quoted(zip) + " B.DBF >/dev/null"), 0);
  }
}

}  // namespace

namespace {

// Extraction grew quadratically with the number of entries (each new name
// rescanned its folder: 16 000 entries took 160 s, our own 70 000-file
// archive about 50 minutes). A container of 70 000 small entries made
// here is tested, listed and extracted whole; scripts/bench-zip times it
// against unzip -q.
TEST_F(JobsSlowTest, SeventyThousandEntriesAreExtractedWhole) {
  constexpr int kEntries = 70000;
  {
    ziplib::ContainerWriter w(drive / "MANY.ZIP");
    ziplib::EntryData e;
    char name[16];
    for (int i = 0; i < kEntries; ++i) {
      std::snprintf(name, sizeof name, "F%05d.DBF", i);
      const std::string data = name;
      e.name = name;
      e.size = data.size();
      e.crc = ziplib::crc32Update(0, data.data(), data.size());
      w.addWhole(e, data);
    }
    w.commit();
  }
  EXPECT_EQ(unpack(aunzip32::Mode::Test, "C:\\MANY.ZIP"), AUNZIP_OK);
  EXPECT_TRUE(gMessages.empty());
  EXPECT_EQ(unpack(aunzip32::Mode::View, "C:\\MANY.ZIP"), AUNZIP_OK);
  EXPECT_EQ(gMessages.size(), static_cast<std::size_t>(kEntries));
  EXPECT_EQ(unpack(aunzip32::Mode::Extract, "C:\\MANY.ZIP", "C:\\OUT"), AUNZIP_OK);
  EXPECT_EQ(texts(AUNZIP_MSG_ITEM).size(), static_cast<std::size_t>(kEntries));
  EXPECT_EQ(filesIn(drive / "OUT").size(), static_cast<std::size_t>(kEntries));
  EXPECT_EQ(readFile(drive / "OUT" / "F69999.DBF"), "F69999.DBF");
}

}  // namespace

namespace {

// A work file as a run leaves it: marked, and held (live) or not (the run
// was killed).
std::optional<int> workFile(const fs::path& p, bool live) {
  const int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
  if (fd < 0 || ::write(fd, "partial", 7) != 7 || !platform::files::markWorkFile(fd)) return std::nullopt;
  if (live) return fd;
  ::close(fd);
  return -1;
}

// kill -9, SIGTERM and SIGXFSZ left ".~<name>.<tag>.tmp" files that nothing
// removed (681 MB after three kills), and the next run packed them, and a
// message file, as data. A later run removes what a killed run left, never
// packs a run's work files, and leaves a live run's files alone.
TEST_F(JobsTest, WorkFilesOfKilledRunsAreRemovedAndNeverPacked) {
  ziptest::writeFile(drive / "D" / "A.DBF", "a");
  ziptest::writeFile(drive / "D" / "Z7.TMP", "the operator's own file");
  ASSERT_TRUE(workFile(drive / "D" / ".~T.ZIP.0badf00d.tmp", false)) << "no extended attributes here";
  ASSERT_TRUE(workFile(drive / "D" / "Z4711.TMP", false));
  const auto live = workFile(drive / "D" / ".~T.ZIP.12345678.tmp", true);
  ASSERT_TRUE(live);

  azip32::PackJob job;
  job.archive = "C:\\D\\T.ZIP";
  job.include = "C:\\D\\*.*|";
  ASSERT_EQ(azip32::runPackJob(job), AZIP_OK);
  std::vector<std::string> stored;
  const ziplib::ContainerReader packed(drive / "D" / "T.ZIP");  // alive while its entries are walked
  for (const auto& e : packed.entries()) stored.emplace_back(e.name);
  EXPECT_EQ(stored, (std::vector<std::string>{"A.DBF", "Z7.TMP"}));
  EXPECT_EQ(filesIn(drive / "D"),
            (std::vector<std::string>{".~T.ZIP.12345678.tmp", "A.DBF", "T.ZIP", "Z4711.TMP", "Z7.TMP"}));
  ::close(*live);
  platform::files::removeStaleWorkFiles(drive / "D", "Z", ".TMP");
  EXPECT_EQ(filesIn(drive / "D"), (std::vector<std::string>{".~T.ZIP.12345678.tmp", "A.DBF", "T.ZIP", "Z7.TMP"}));
}

}  // namespace

// Past 4 GiB the entry takes the ZIP64 path, in blocks: a sparse file with
// a few bytes set around block boundaries and at its end.
TEST_F(JobsSlowTest, A5GiBEntryComesBackByteForByte) {
  constexpr std::uint64_t kSize = 5ull << 30;
  const fs::path file = drive / "D" / "HUGE.DBF";
  fs::create_directories(file.parent_path());
  const std::vector<std::uint64_t> marks = {ziplib::kBlockSize - 1, ziplib::kBlockSize, 0x100000000ull - 1,
                                            0x100000000ull + ziplib::kBlockSize, kSize - 1};
  {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kSize)), 0);
    for (std::uint64_t at : marks) ASSERT_EQ(::pwrite(fd, "Z", 1, static_cast<off_t>(at)), 1);
    ::close(fd);
  }
  ASSERT_NO_FATAL_FAILURE(packFolderD("HUGE.ZIP"));
  // Extracting tests the entry as well, and compares it here.
  EXPECT_EQ(unpack(aunzip32::Mode::Extract, "C:\\HUGE.ZIP", "C:\\OUT"), AUNZIP_OK);
  EXPECT_TRUE(gMessages.size() == 1u);
  fs::remove(file);
  const fs::path out = drive / "OUT" / "HUGE.DBF";
  ASSERT_EQ(fs::file_size(out), kSize);
  std::ifstream in(out, std::ios::binary);
  std::vector<char> buf(8u << 20);
  std::uint64_t at = 0;
  std::size_t wrong = 0;
  auto mark = marks.begin();
  while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0) {
    const auto n = static_cast<std::size_t>(in.gcount());
    for (const char* p = buf.data(); (p = static_cast<const char*>(std::memchr(p, 'Z', buf.data() + n - p)));) {
      const std::uint64_t pos = at + static_cast<std::uint64_t>(p - buf.data());
      if (mark == marks.end() || *mark != pos) ++wrong; else ++mark;
      ++p;
    }
    // Nothing else than zeros and the marks.
    wrong += n - static_cast<std::size_t>(std::count(buf.data(), buf.data() + n, '\0')) -
             static_cast<std::size_t>(std::count(buf.data(), buf.data() + n, 'Z'));
    at += n;
  }
  EXPECT_EQ(at, kSize);
  EXPECT_EQ(wrong, 0u);
  EXPECT_TRUE(mark == marks.end());
}

// The peak memory of packing and testing stays bounded whatever the size
// of a table: it grew with the data (143 MiB at 800 MB). Measured as the
// program runs them (the bridge loading both libraries), in a child
// process of its own.
TEST_F(JobsSlowTest, PackingAndTestingA1GiBEntryStayUnder64MiB) {
  {
    constexpr std::size_t kPiece = 16u << 20;
    const std::string piece = tableOfSize(kPiece);
    fs::create_directories(drive / "D");
    std::ofstream out(drive / "D" / "LEDGER.DBF", std::ios::binary);
    for (std::size_t i = 0; i < (1u << 30) / kPiece; ++i) {
      out << piece;
      out << i;  // no two pieces alike
    }
  }
  const char* bin = std::getenv("ZELK_BIN");
  ASSERT_NE(bin, nullptr) << "run by ctest, which names the build's programs";
  const std::string tool = (fs::path(bin) / "zip_bench").string();
  std::vector<std::string> args = {tool, "pack-test", "C:\\D\\*.*", "C:\\LEDGER.ZIP"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Forked, not spawned: a spawned child shares this process's memory until
  // it execs, and the kernel then counts this process's peak as its own.
  // A forked one starts at this process's present size, kept small here.
  ::malloc_trim(0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::execve(tool.c_str(), argv.data(), environ);
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_LE(usage.ru_maxrss, 64 * 1024) << "peak KiB";
}
