#include "platform/process/run_program.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/dos/dos_path.h"
#include "platform/text/cp1252.h"

extern char** environ;

namespace fs = std::filesystem;

namespace platform::process {
namespace {

bool displayPresent() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* s = std::getenv(v);
    if (s && *s) return true;
  }
  return false;
}

std::optional<std::string> onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::string_view rest(path);
  while (!rest.empty()) {
    auto colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (dir.empty()) continue;
    fs::path candidate = fs::path(dir) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return std::nullopt;
}

std::string envOr(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string windowsFileName(const std::string& windowsProgram) {
  std::string name = windowsProgram;
  const auto cut = name.find_last_of("\\/:");
  if (cut != std::string::npos) name = name.substr(cut + 1);
  return text::upperCp1252(name);
}

bool isNotepad(const std::string& windowsProgram) {
  const std::string name = windowsFileName(windowsProgram);
  return name == "NOTEPAD.EXE" || name == "NOTEPAD";
}

bool isWordpad(const std::string& windowsProgram) {
  const std::string name = windowsFileName(windowsProgram);
  return name == "WORDPAD.EXE" || name == "WORDPAD";
}

// The text viewers read Windows-1252 files through a UTF-8 viewing copy.
bool isTextViewer(const std::string& windowsProgram) {
  return isNotepad(windowsProgram) || isWordpad(windowsProgram);
}

// The host command for a Windows program, split into words; empty when
// there is none.
std::vector<std::string> hostProgram(const std::string& windowsProgram) {
  if (isNotepad(windowsProgram)) {
    if (auto v = envOr("ZELK_NOTEPAD"); !v.empty()) return splitCommandLine(v);
    if (displayPresent()) {
      // Editors that hand a file to a copy of themselves already running
      // and end at once are told to stay until their window is closed:
      // the run waits for the editor, and the file it views may be a copy
      // that goes when it ends.
      struct Editor {
        const char* name;
        const char* ownWindow;
      };
      for (Editor e : {Editor{"gnome-text-editor", "--standalone"}, Editor{"gedit", "--wait"},
                       Editor{"kate", "--block"}, Editor{"kwrite", nullptr}, Editor{"mousepad", "--disable-server"},
                       Editor{"pluma", nullptr}, Editor{"xed", nullptr}, Editor{"leafpad", nullptr},
                       Editor{"featherpad", "--standalone"}})
        if (auto p = onPath(e.name)) return e.ownWindow ? std::vector<std::string>{*p, e.ownWindow} : std::vector<std::string>{*p};
    }
    for (const char* var : {"VISUAL", "EDITOR"})
      if (auto v = envOr(var); !v.empty()) return splitCommandLine(v);
    return {};
  }
  if (isWordpad(windowsProgram)) {
    // A word processor, else the editor Notepad stands for.
    if (auto v = envOr("ZELK_WORDPAD"); !v.empty()) return splitCommandLine(v);
    if (displayPresent()) {
      for (const char* writer : {"lowriter", "abiword", "calligrawords"})
        if (auto p = onPath(writer)) return {*p};
    }
    return hostProgram("NOTEPAD.EXE");
  }
  // A program file of its own (a DOS path) starts when it is a host
  // executable; a Windows program file is none.
  if (windowsProgram.size() >= 3 && windowsProgram[1] == ':') {
    if (auto host = dos::toHost(windowsProgram)) {
      struct stat st {};
      if (::stat(host->c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(host->c_str(), X_OK) == 0)
        return {host->string()};
    }
  }
  return {};
}

// A DOS path argument becomes the host path; anything else stays as it is.
std::string hostArgument(const std::string& arg) {
  if (arg.size() >= 3 && arg[1] == ':' && (arg[2] == '\\' || arg[2] == '/')) {
    if (auto host = dos::toHost(arg)) return host->string();
  }
  // A relative DOS name of an existing file ("REP.TXT" for rep.txt) is
  // found without regard to case, as DOS would; options stay as they are.
  if (!arg.empty() && arg[0] != '-' && arg[0] != '/') {
    std::error_code ec;
    if (auto host = dos::toHost(arg); host && fs::exists(*host, ec)) return host->string();
  }
  return text::cp1252ToUtf8(arg);
}

// A Windows-1252 text file handed to a host editor, which reads UTF-8 (and
// would show boxes for the letters beyond ASCII, or refuse the file): the
// editor gets a UTF-8 copy for viewing, read-only, under the same name in a
// folder of its own that goes when the editor has ended. The file itself is
// never changed. Plain ASCII reads alike either way and is handed over as
// it is.
class ViewCopy {
 public:
  explicit ViewCopy(std::string hostPath) : path_(std::move(hostPath)) {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;
    std::ostringstream content;
    content << in.rdbuf();
    const std::string bytes = content.str();
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii || in.bad()) return;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zelk-view-XXXXXX";
    if (!::mkdtemp(pattern.data())) return;
    folder_ = pattern;
    const fs::path copy = fs::path(folder_) / fs::path(path_).filename();
    std::ofstream out(copy, std::ios::binary);
    out << text::cp1252ToUtf8(bytes);
    out.close();
    if (!out) return;
    ::chmod(copy.c_str(), 0444);
    path_ = copy.string();
  }
  ~ViewCopy() {
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
  }
  ViewCopy(const ViewCopy&) = delete;
  ViewCopy& operator=(const ViewCopy&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string folder_;
};

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view line) {
  std::vector<std::string> words;
  std::string cur;
  bool quoted = false, have = false;
  for (char c : line) {
    if (c == '"') { quoted = !quoted; have = true; continue; }
    if (!quoted && (c == ' ' || c == '\t')) {
      if (have) words.push_back(std::move(cur));
      cur.clear();
      have = false;
      continue;
    }
    cur += c;
    have = true;
  }
  if (have) words.push_back(std::move(cur));
  return words;
}

bool hostProgramAvailable(std::string_view windowsProgram) {
  return !hostProgram(std::string(windowsProgram)).empty();
}

int runAndWait(std::string_view commandLine) {
  auto words = splitCommandLine(commandLine);
  if (words.empty()) return -1;
  if (isNotepad(words[0])) {
    // The editor takes its whole command line as one file name, blanks
    // included, as Notepad does.
    std::string_view rest = commandLine;
    const auto start = rest.find_first_not_of(" \t");
    const auto end = rest.find_first_of(" \t", start);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    std::string name(rest);
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    return runAndWait(words[0], name.empty() ? std::vector<std::string>{} : std::vector<std::string>{name});
  }
  return runAndWait(words[0], std::vector<std::string>(words.begin() + 1, words.end()));
}

int runAndWait(std::string_view program, const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = hostProgram(std::string(program));
  if (argv.empty()) return -1;
  std::vector<std::unique_ptr<ViewCopy>> views;
  for (const auto& a : arguments) {
    if (isTextViewer(std::string(program))) {
      views.push_back(std::make_unique<ViewCopy>(hostArgument(a)));
      argv.push_back(views.back()->path());
    } else {
      argv.push_back(hostArgument(a));
    }
  }

  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, cargv[0], nullptr, nullptr, cargv.data(), environ) != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace platform::process
