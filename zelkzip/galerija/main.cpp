// XCGALERIJA: calls one routine of the dialog library, as an embedding
// developer would, and prints its result. The first argument names the
// routine, the others are its parameters.
#include <iostream>
#include <string>

#include "galerija/routines.h"
#include "platform/runtime/program_end.h"
#include "platform/text/cp1252.h"
#include "platform/ui/qt/qt_backend.h"

namespace {

int usage() {
  std::cerr << "XCGALERIJA rutina [parametri...]\n";
  for (const auto& [name, r] : galerija::routines()) std::cerr << "  " << name << " " << r.usage << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const auto& table = galerija::routines();
  const auto it = table.find(argv[1]);
  if (it == table.end()) {
    std::cerr << "XCGALERIJA: nepoznata rutina " << argv[1] << "\n";
    return usage();
  }
  // Parameters come from the host in UTF-8; the library works in 8 bits.
  galerija::Args args;
  for (int i = 2; i < argc; ++i) args.push_back(platform::text::utf8ToCp1252(argv[i]));
  platform::ui::qt::installBackendFromEnvironment();
  std::string result;
  const int status = platform::runtime::runMain([&] { result = it->second.call(args); });
  if (status != 0) return status;
  // A text of several lines ends them with CR LF; the terminal's lines end
  // with LF.
  std::string lines;
  for (std::size_t i = 0; i < result.size(); ++i)
    if (!(result[i] == '\r' && i + 1 < result.size() && result[i + 1] == '\n')) lines += result[i];
  std::cout << "REZULTAT: " << platform::text::cp1252ToUtf8(lines) << std::endl;
  return 0;
}
