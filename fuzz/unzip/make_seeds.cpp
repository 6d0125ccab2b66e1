// Writes the unpack fuzzer's seed containers made by our own packing job
// into the folder given: stored and deflated entries, a name beyond ASCII
// (stored as UTF-8), ZIP64 local headers, containers whose central records
// keep sizes and offsets in their ZIP64 fields behind ZIP64 end records,
// and the empty container.
// scripts/fuzz-unzip adds containers made by Info-ZIP zip.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "azip32.h"
#include "deflate_codec.h"
#include "zip_bytes.h"
#include "pack_job.h"
#include "platform/dos/drive_table.h"
#include "platform/text/cp1252.h"

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Table-like rows: repetitive, so that they deflate.
std::string rows(int count) {
  std::string out = "\x03\x7B\x01\x0F";
  out.resize(32, ' ');
  for (int r = 0; r < count; ++r) out += " KUPAC " + std::to_string(r * 37 % 1000) + "       UPLATA    20240101";
  return out;
}

struct Seed {
  const char* container;
  std::vector<std::pair<std::string, std::string>> files;  // Windows-1252 name, bytes
  bool zip64;
};

// A container of stored entries whose records keep every size and offset in
// their ZIP64 fields, closed by a ZIP64 end record and its locator (the
// 32-bit end record counting 0xFFFF entries when wideCount).
std::string zip64Records(const std::vector<std::pair<std::string, std::string>>& files, bool wideCount) {
  using namespace ziplib;
  auto extra = [](std::initializer_list<std::uint64_t> values) {
    std::string out;
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(8 * values.size()));
    for (auto v : values) put64(out, v);
    return out;
  };
  std::string body, dir;
  for (const auto& [name, data] : files) {
    const std::uint32_t crc = crc32Update(0, data.data(), data.size());
    const std::uint64_t offset = body.size();
    const std::string local = extra({data.size(), data.size()});
    put32(body, 0x04034b50);
    for (std::uint16_t v : {45, 0, 0, 0, 0x21}) put16(body, v);
    put32(body, crc);
    put32(body, 0xFFFFFFFFu);
    put32(body, 0xFFFFFFFFu);
    put16(body, static_cast<std::uint16_t>(name.size()));
    put16(body, static_cast<std::uint16_t>(local.size()));
    body += name + local + data;
    const std::string central = extra({data.size(), data.size(), offset});
    put32(dir, 0x02014b50);
    for (std::uint16_t v : {0x032D, 45, 0, 0, 0, 0x21}) put16(dir, v);
    put32(dir, crc);
    put32(dir, 0xFFFFFFFFu);
    put32(dir, 0xFFFFFFFFu);
    for (std::uint16_t v : std::initializer_list<std::uint16_t>{static_cast<std::uint16_t>(name.size()),
                                                                static_cast<std::uint16_t>(central.size()), 0, 0, 0})
      put16(dir, v);
    put32(dir, 0);
    put32(dir, 0xFFFFFFFFu);
    dir += name + central;
  }
  std::string end;
  put32(end, 0x06064b50);
  put64(end, 44);
  put16(end, 45);
  put16(end, 45);
  put32(end, 0);
  put32(end, 0);
  put64(end, files.size());
  put64(end, files.size());
  put64(end, dir.size());
  put64(end, body.size());
  put32(end, 0x07064b50);
  put32(end, 0);
  put64(end, body.size() + dir.size());
  put32(end, 1);
  put32(end, 0x06054b50);
  const auto count = static_cast<std::uint16_t>(wideCount ? 0xFFFF : files.size());
  for (std::uint16_t v : {0, 0}) put16(end, v);
  put16(end, count);
  put16(end, count);
  put32(end, 0xFFFFFFFFu);
  put32(end, 0xFFFFFFFFu);
  put16(end, 0);
  return body + dir + end;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s seed-folder\n", argv[0]);
    return 2;
  }
  const fs::path seeds = fs::absolute(argv[1]);
  fs::create_directories(seeds);
  const fs::path drive = fs::temp_directory_path() / ("unzip-seeds-" + std::to_string(::getpid()));
  fs::remove_all(drive);
  fs::create_directories(drive);
  setenv("ZELK_DRIVE_C", drive.c_str(), 1);
  platform::dos::reloadDriveTable();

  const std::vector<Seed> all = {
      {"ours-deflated.zip", {{"A.DBF", rows(40)}, {"B.CDX", rows(5)}}, false},
      {"ours-stored.zip", {{"X.TXT", "x"}, {"EMPTY.DBF", ""}}, false},
      {"ours-cp1252.zip", {{"\x8EIRO.DBF", rows(3)}, {"\xC8" "A\xD0.TXT", "abc"}}, false},
      {"ours-zip64.zip", {{"Z.DBF", rows(20)}, {"S.TXT", "s"}}, true},
  };
  int failed = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const fs::path folder = drive / ("IN" + std::to_string(i));
    for (const auto& [name, bytes] : all[i].files) writeFile(folder / platform::text::cp1252ToUtf8(name), bytes);
    azip32::PackJob job;
    job.archive = "C:\\OUT.ZIP";
    job.include = "C:\\IN" + std::to_string(i) + "\\*.*|";
    job.forceZip64 = all[i].zip64;
    if (azip32::runPackJob(job) != AZIP_OK) {
      std::fprintf(stderr, "cannot pack %s\n", all[i].container);
      ++failed;
      continue;
    }
    fs::rename(drive / "OUT.ZIP", seeds / all[i].container);
  }
  writeFile(seeds / "ours-zip64-records.zip", zip64Records({{"A.DBF", rows(6)}, {"B.TXT", "b"}}, false));
  writeFile(seeds / "ours-zip64-count.zip", zip64Records({{"C.DBF", rows(2)}}, true));
  // The empty container: its end record alone.
  writeFile(seeds / "ours-empty.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  fs::remove_all(drive);
  return failed ? 1 : 0;
}
