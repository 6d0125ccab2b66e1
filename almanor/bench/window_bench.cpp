// Times Almanor's window on the offscreen platform: from process start to
// the first filled list, and one rebuild-and-fill, for a program folder of
// N entries. scripts/bench-almanor runs it:
//   almanor_window_bench --prepare N FOLDER   writes the list and settings
//   almanor_window_bench FOLDER T0            runs; T0 is the wall clock in
//                                             nanoseconds when the process
//                                             was started
// and it prints: entries=N start_ms=X fill_ms=Y
#include <QApplication>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "almanor/bench/sample_records.h"
#include "almanor/core/files.h"
#include "almanor/mainwindow/program.h"
#include "almanor/ui/layer.h"

namespace {

constexpr std::uint64_t kSeed = 20030721;

// The run of 21 July 2003 that the sample lists are made around.
platform::clock::LocalTime July21() {
  platform::clock::LocalTime t;
  t.year = 2003;
  t.month = 7;
  t.day = 21;
  t.dayOfWeek = 1;
  return t;
}

// Nothing is asked and nothing is heard while timing.
class SilentHost final : public almanor::Host {
 public:
  int MessageBox(std::string_view, std::string_view, unsigned) override { return almanor::kAnswerOk; }
  std::optional<std::string> OpenFile(std::string_view, std::string_view, std::string_view,
                                      std::string_view) override {
    return std::nullopt;
  }
  std::int32_t ChooseColour(std::int32_t, almanor::CustomColourTable&) override { return -1; }
  void PlaySoundFile(std::string_view) override {}
  void Beep() override {}
  void OpenDocument(const std::filesystem::path&) override {}
};

double MsSince(std::int64_t startNs) {
  auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count();
  return static_cast<double>(now - startNs) / 1e6;
}

int Prepare(std::size_t count, const std::filesystem::path& folder) {
  almanor::Entries entries{almanor::bench::MixedRecords(count, kSeed)};
  if (!almanor::SaveEntries(entries, folder)) return 1;
  std::ofstream ini(folder / "Almanor.ini", std::ios::binary);
  ini << "[Date]\r\nLast=147027\r\nDone=147027\r\n";
  return ini ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--prepare") return Prepare(std::stoul(argv[2]), argv[3]);
  if (argc != 3) {
    std::fprintf(stderr, "usage: almanor_window_bench --prepare N FOLDER | FOLDER T0_NS\n");
    return 2;
  }
  std::int64_t t0 = std::stoll(argv[2]);
  QApplication app(argc, argv);
  almanor::ui::Layer layer;
  SilentHost host;
  almanor::Program program(layer, host,
                           {argv[1], platform::locale::englishUnitedStates(),
                            platform::clock::fixedClock(July21()), ""});
  if (!program.Start()) return 1;
  program.Rebuild();
  QApplication::processEvents();  // painted
  double startMs = MsSince(t0);

  auto before = std::chrono::steady_clock::now();
  program.Rebuild();
  QApplication::processEvents();
  double fillMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
  std::printf("entries=%zu start_ms=%.1f fill_ms=%.1f\n", program.entries.records.size(), startMs, fillMs);
  return 0;
}
