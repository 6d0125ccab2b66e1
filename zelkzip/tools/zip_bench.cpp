// The benchmark's helper (scripts/bench-zip), not part of the program:
//   zip_bench generate FOLDER MEGABYTES [LARGEST]   dBase-like tables, always
//                                         the same; LARGEST megabytes in one of them
//   zip_bench limits FOLDER               the machine's limit for packing plus
//                                         testing FOLDER, from each codec's
//                                         single-core speed on its data, and
//                                         what higher levels would give
//   zip_bench pack-test PATTERN CONTAINER    ZipFile, then TestUnZip
//   zip_bench many FOLDER COUNT           COUNT small files (a few bytes each)
//   zip_bench pack PATTERN CONTAINER      ZipFile
//   zip_bench extract CONTAINER FOLDER    UnZipFile
//   zip_bench list CONTAINER              ViewZip
//   zip_bench test CONTAINER              TestUnZip
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <variant>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bridge/unzip_file.h"
#include "bridge/zip_file.h"
#include "deflate_codec.h"
#include "deflate_stream_end.h"
#include "ordered_pipeline.h"

namespace {

struct Rng {
  std::uint64_t s = 0x9E3779B97F4A7C15ull;
  std::uint32_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<std::uint32_t>(s >> 16);
  }
  std::uint32_t below(std::uint32_t n) { return next() % n; }
};

struct Field {
  const char* name;
  char type;
  int length, decimals;
};

const std::vector<Field> kFields = {{"SIFRA_", 'C', 10, 0},  {"NAZIV_", 'C', 40, 0},   {"MESTO_", 'C', 20, 0},
                                    {"IZNOS_", 'N', 14, 2},  {"DATUM_", 'D', 8, 0},    {"KOLICINA_", 'N', 10, 0},
                                    {"KONTO_", 'C', 6, 0},   {"NAPOMENA_", 'C', 60, 0}};

const char* kWords[] = {"PETROVIC",  "JOVANOVIC", "NIKOLIC", "MARKOVIC", "DOO",     "AD",       "TRGOVINA",
                        "PROMET",    "BEOGRAD",   "NIS",     "KRAGUJEVAC", "UPLATA", "ISPLATA",  "FAKTURA",
                        "AVANS",     "POVRAT",    "KOMPENZACIJA", "STR",  "SZR",     "SERVIS",   "MATERIJAL"};
const char* kCities[] = {"BEOGRAD", "NOVI SAD", "NIS", "KRAGUJEVAC", "SUBOTICA", "CACAK", "KRALJEVO", "VALJEVO"};

std::string pad(std::string s, int n) {
  s.resize(static_cast<std::size_t>(n), ' ');
  return s;
}

void writeTable(const std::string& path, std::size_t bytes, Rng& rng) {
  int recordLength = 1;
  for (const auto& f : kFields) recordLength += f.length;
  const std::size_t records = bytes / static_cast<std::size_t>(recordLength);
  std::string header(32, '\0');
  header[0] = 0x03;
  header[1] = 104;
  header[2] = 3;
  header[3] = 15;
  for (int i = 0; i < 4; ++i) header[4 + i] = static_cast<char>((records >> (8 * i)) & 0xFF);
  const int headerLength = 32 + 32 * static_cast<int>(kFields.size()) + 1;
  header[8] = static_cast<char>(headerLength & 0xFF);
  header[9] = static_cast<char>(headerLength >> 8);
  header[10] = static_cast<char>(recordLength & 0xFF);
  header[11] = static_cast<char>(recordLength >> 8);
  for (const auto& f : kFields) {
    std::string d(32, '\0');
    std::memcpy(d.data(), f.name, std::strlen(f.name));
    d[11] = f.type;
    d[16] = static_cast<char>(f.length);
    d[17] = static_cast<char>(f.decimals);
    header += d;
  }
  header += '\x0D';
  std::ofstream out(path, std::ios::binary);
  out << header;
  std::string row;
  char buf[64];
  const std::uint32_t customers = 50 + rng.below(2000);
  for (std::size_t r = 0; r < records; ++r) {
    row = " ";
    const std::uint32_t customer = rng.below(customers);
    std::snprintf(buf, sizeof buf, "%06u", customer);
    row += pad(buf, 10);
    Rng name{0x1234567ull + customer};
    row += pad(std::string(kWords[name.below(4)]) + " " + kWords[4 + name.below(4)] + " " + kWords[7 + name.below(3)], 40);
    row += pad(kCities[name.below(8)], 20);
    std::snprintf(buf, sizeof buf, "%14.2f", rng.below(10000000) / 100.0);
    row += buf;
    std::snprintf(buf, sizeof buf, "%04u%02u%02u", 2000 + rng.below(5), 1 + rng.below(12), 1 + rng.below(28));
    row += buf;
    std::snprintf(buf, sizeof buf, "%10u", rng.below(1000));
    row += buf;
    std::snprintf(buf, sizeof buf, "%u", 2000 + rng.below(40) * 10);
    row += pad(buf, 6);
    row += pad(rng.below(4) == 0 ? std::string(kWords[11 + rng.below(10)]) + " " + std::to_string(rng.below(99999)) : "", 60);
    out << row;
  }
  out << '\x1A';
}

int generate(const std::string& folder, double megabytes, double largest) {
  // A year of a company's tables: a few large ledgers, many small tables.
  const double shares[] = {20, 15, 12, 10, 8, 6, 5, 4, 3, 3, 2, 2, 2, 1.5, 1.5, 1, 1, 1, 0.5, 0.5,
                           0.4, 0.3, 0.2, 0.2, 0.1, 0.1, 0.1, 0.05, 0.05, 0.05};
  double total = 0;
  for (double s : shares) total += s;
  Rng rng;
  int i = 0;
  for (double s : shares) {
    char name[32];
    std::snprintf(name, sizeof name, "/TAB%02d.DBF", ++i);
    // With a largest table, the others share what is left.
    const double bytes = largest > 0 ? (i == 1 ? largest : (megabytes - largest) * (s / (total - shares[0])))
                                     : megabytes * s / total;
    writeTable(folder + name, static_cast<std::size_t>(bytes * 1e6), rng);
  }
  return 0;
}

int many(const std::string& folder, int count) {
  char name[32];
  for (int i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, "/F%06d.DBF", i);
    std::ofstream(folder + name, std::ios::binary) << "row " << i << "\r\n";
  }
  return 0;
}

std::string readAll(const std::filesystem::path& p, std::size_t limit) {
  std::ifstream in(p, std::ios::binary);
  std::string out(limit, '\0');
  in.read(out.data(), static_cast<std::streamsize>(limit));
  out.resize(static_cast<std::size_t>(in.gcount()));
  return out;
}

double secondsOf(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Single-core speeds (MB/s) of the two paths an entry takes, on a sample
// of the folder's data, at a level.
struct Speeds {
  double wholeDeflate, blockDeflate, wholeInflate, streamInflate;
  std::size_t wholeBytes, blockBytes;  // the sample deflated by each path
};

Speeds measure(const std::string& sample, int level) {
  Speeds s{};
  libdeflate_compressor* c = libdeflate_alloc_compressor(level);
  std::string whole(sample.size() + 4096, '\0'), back(sample.size(), '\0');
  // Whole entries of the size the packing keeps in memory.
  const std::size_t piece = ziplib::kWholeEntryLimit;
  std::vector<std::pair<std::size_t, std::size_t>> parts;  // offset in whole, size
  const double tw = secondsOf([&] {
    std::size_t at = 0;
    for (std::size_t o = 0; o < sample.size(); o += piece) {
      const std::size_t n = std::min(piece, sample.size() - o);
      const std::size_t m = libdeflate_deflate_compress(c, sample.data() + o, n, whole.data() + at, whole.size() - at);
      parts.emplace_back(at, m);
      at += m;
    }
    s.wholeBytes = at;
  });
  libdeflate_free_compressor(c);
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  const double ti = secondsOf([&] {
    std::size_t o = 0;
    for (const auto& [at, m] : parts) {
      const std::size_t n = std::min(piece, sample.size() - o);
      libdeflate_deflate_decompress(d, whole.data() + at, m, back.data() + o, n, nullptr);
      o += n;
    }
  });
  libdeflate_free_decompressor(d);
  // Blocks as the packing deflates a large entry: each deflated alone and
  // joined.
  std::string stream;
  c = libdeflate_alloc_compressor(level);
  std::string block(libdeflate_deflate_compress_bound(c, ziplib::kBlockSize), '\0');
  const double tb = secondsOf([&] {
    for (std::size_t o = 0; o < sample.size(); o += ziplib::kBlockSize) {
      const std::string_view data(sample.data() + o, std::min(ziplib::kBlockSize, sample.size() - o));
      if (level == ziplib::kDeflateLevel) {  // as the packing does it
        stream += ziplib::deflateBlock({}, data);
        continue;
      }
      std::string one(block.data(), libdeflate_deflate_compress(c, data.data(), data.size(), block.data(), block.size()));
      ziplib::openDeflateStreamEnd(one, data.size());
      stream += one;
    }
    stream += ziplib::kFinalEmptyBlock;
  });
  libdeflate_free_compressor(c);
  s.blockBytes = stream.size();
  const double ts = secondsOf([&] {
    ziplib::StreamInflater in;
    bool stopped = false;
    in.feed(stream, [](const char*, std::size_t) { return true; }, stopped);
  });
  const double mb = static_cast<double>(sample.size()) / 1e6;
  s.wholeDeflate = mb / tw;
  s.blockDeflate = mb / tb;
  s.wholeInflate = mb / ti;
  s.streamInflate = mb / ts;
  return s;
}

// How many times one core's speed all cores deflate at together (best of
// three). Cores of a virtual machine that share physical ones give less
// than their number.
double coreScaling(const std::string& sample, double oneCoreMBps, unsigned cores) {
  double best = 0;
  for (int run = 0; run < 3; ++run) {
    const double t = secondsOf([&] {
      std::vector<std::thread> threads;
      for (unsigned i = 0; i < cores; ++i)
        threads.emplace_back([&] {
          libdeflate_compressor* c = libdeflate_alloc_compressor(ziplib::kDeflateLevel);
          std::string out(libdeflate_deflate_compress_bound(c, ziplib::kWholeEntryLimit), '\0');
          for (std::size_t o = 0; o < sample.size(); o += ziplib::kWholeEntryLimit)
            libdeflate_deflate_compress(c, sample.data() + o, std::min<std::size_t>(ziplib::kWholeEntryLimit, sample.size() - o),
                                        out.data(), out.size());
          libdeflate_free_compressor(c);
        });
      for (auto& t : threads) t.join();
    });
    best = std::max(best, static_cast<double>(cores) * static_cast<double>(sample.size()) / 1e6 / t / oneCoreMBps);
  }
  return best;
}

// What packing plus testing the folder costs at best on this machine: each
// byte deflated and inflated once by the path its entry takes, the work
// spread evenly over the cores.
int limits(const std::string& folder) {
  namespace fs = std::filesystem;
  double wholeMb = 0, blockMb = 0;
  std::string sample;  // from the largest table, as the big entries are
  std::uintmax_t largest = 0;
  fs::path largestPath;
  for (const auto& e : fs::directory_iterator(folder)) {
    const double mb = static_cast<double>(e.file_size()) / 1e6;
    (e.file_size() > ziplib::kWholeEntryLimit ? blockMb : wholeMb) += mb;
    if (e.file_size() > largest) largest = e.file_size(), largestPath = e.path();
  }
  sample = readAll(largestPath, 32u << 20);
  const unsigned cores = ziplib::workerThreads();
  auto limitOf = [&](const Speeds& s) {
    return (wholeMb / s.wholeDeflate + blockMb / s.blockDeflate + wholeMb / s.wholeInflate +
            blockMb / s.streamInflate) / cores;
  };
  // The best of three: other work on the machine only ever slows a run.
  Speeds six = measure(sample, ziplib::kDeflateLevel);
  for (int run = 0; run < 2; ++run) {
    const Speeds s = measure(sample, ziplib::kDeflateLevel);
    six.wholeDeflate = std::max(six.wholeDeflate, s.wholeDeflate);
    six.blockDeflate = std::max(six.blockDeflate, s.blockDeflate);
    six.wholeInflate = std::max(six.wholeInflate, s.wholeInflate);
    six.streamInflate = std::max(six.streamInflate, s.streamInflate);
  }
  const double scaling = coreScaling(sample, six.wholeDeflate, cores);
  std::printf("codec whole_deflate_MBps=%.0f block_deflate_MBps=%.0f whole_inflate_MBps=%.0f stream_inflate_MBps=%.0f"
              " cores=%u scaling=%.2f whole_MB=%.0f block_MB=%.0f limit_s=%.3f\n",
              six.wholeDeflate, six.blockDeflate, six.wholeInflate, six.streamInflate, cores, scaling, wholeMb, blockMb,
              limitOf(six));
  const double total = wholeMb + blockMb;
  auto bytesOf = [&](const Speeds& s) {  // deflated size of the sample, weighted by path
    return (wholeMb * static_cast<double>(s.wholeBytes) + blockMb * static_cast<double>(s.blockBytes)) / total;
  };
  for (int level = 7; level <= 9; ++level) {
    const Speeds s = measure(sample, level);
    std::printf("level=%d size_factor=%.4f limit_factor=%.2f\n", level, bytesOf(s) / bytesOf(six),
                limitOf(s) / limitOf(six));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 4 || argc == 5) && std::string(argv[1]) == "generate")
    return generate(argv[2], std::stod(argv[3]), argc == 5 ? std::stod(argv[4]) : 0);
  if (argc == 3 && std::string(argv[1]) == "limits") return limits(argv[2]);
  if (argc == 4 && std::string(argv[1]) == "pack-test") {
    if (!ZipFile(std::string(argv[2]), std::string(argv[3]))) return 2;
    return TestUnZip(argv[3]) ? 0 : 3;
  }
  if (argc == 4 && std::string(argv[1]) == "many") return many(argv[2], std::stoi(argv[3]));
  if (argc == 4 && std::string(argv[1]) == "pack") return ZipFile(std::string(argv[2]), std::string(argv[3])) ? 0 : 2;
  if (argc == 3 && std::string(argv[1]) == "list") return std::get<0>(ViewZip(argv[2])).empty() ? 2 : 0;
  if (argc == 3 && std::string(argv[1]) == "test") return TestUnZip(argv[2]) ? 0 : 3;
  if (argc == 4 && std::string(argv[1]) == "extract") return UnZipFile(argv[2], argv[3]).empty() ? 2 : 0;
  std::fprintf(stderr,
               "usage: zip_bench generate FOLDER MEGABYTES [LARGEST] | limits FOLDER | many FOLDER COUNT | pack-test PATTERN CONTAINER |"
               " pack PATTERN CONTAINER | extract CONTAINER FOLDER | list CONTAINER | test CONTAINER\n");
  return 1;
}
