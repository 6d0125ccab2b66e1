/*
 * Decides whether a DOS program path can be started. Notepad and WordPad paths are matched by
 * their absolute, case-folded forms and answered by whether their host program is available. Any
 * other path must convert to a host file that is a regular, executable file.
 */
#include "platform/process/viewer_programs.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dos_path.h"
#include "platform/process/run_program.h"
#include "platform/text/cp1252.h"

namespace platform::process {
namespace {

bool samePath(std::string_view a, std::string_view b) {
  const auto pa = dos::absolute(a);
  const auto pb = dos::absolute(b);
  if (!pa || !pb) return false;
  return text::upperCp1252(pa->str()) == text::upperCp1252(pb->str());
}

}  // namespace

std::optional<bool> virtualProgramExists(std::string_view dosPath) {
  for (const char* p : {kNotepadPath, kWordpadPath})
    if (samePath(dosPath, p)) return hostProgramAvailable(p);
  return std::nullopt;
}

bool programExists(std::string_view dosPath) {
  if (auto v = virtualProgramExists(dosPath)) return *v;
  const auto host = dos::toHost(dosPath);
  if (!host) return false;
  struct stat st {};
  // A directory with execute permission fails S_ISREG, so it never counts as a program.
  return ::stat(host->c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(host->c_str(), X_OK) == 0;
}

}  // namespace platform::process
