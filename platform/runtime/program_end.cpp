/*
 * Turns every program end into a thrown ProgramEnd, which runMain catches and converts into the
 * process status, so stack unwinding closes what is open. runtimeError reports the cause on
 * standard error, shows a stop message, then throws.
 */
#include "platform/runtime/program_end.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "platform/text/cp1252.h"
#include "platform/ui/dialogs.h"

namespace platform::runtime {

void endProgram(int status) { throw ProgramEnd{status}; }

void reportCause(std::string_view cause) {
  std::string line = program_invocation_short_name;
  line += ": ";
  line += text::cp1252ToUtf8(cause);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void runtimeError(std::string_view what, std::string_view where) {
  std::string text = "Greska: ";
  text += what;
  if (!where.empty()) {
    text += "\r\nMesto: ";
    text += where;
  }
  text += "\r\nProgram se prekida.";
  // The cause goes to standard error before the box is shown, so it is recorded even when the box
  // fails.
  reportCause(std::string(what) + (where.empty() ? "" : " (" + std::string(where) + ")"));
  try {
    ui::messageBox(text, "GRESKA PROGRAMA", ui::kButtonsOk | ui::kIconStop | ui::kForeground);
  } catch (...) {
    // The stop must happen even when the message cannot be shown.
  }
  endProgram(kExitRuntimeError);
}

int runMain(const std::function<void()>& entry) {
  try {
    // A ProgramEnd that runtimeError throws inside an inner handler leaves the inner try. The
    // outer handler catches it and returns its status, which is kExitRuntimeError in that case.
    try {
      entry();
      return kExitNormal;
    } catch (const ProgramEnd&) {
      throw;
    } catch (const std::bad_alloc&) {
      runtimeError("nema dovoljno memorije (out of memory)", "");
    } catch (const std::exception& e) {
      runtimeError(e.what(), "");
    }
  } catch (const ProgramEnd& end) {
    return end.status;
  }
  return kExitRuntimeError;
}

}  // namespace platform::runtime
