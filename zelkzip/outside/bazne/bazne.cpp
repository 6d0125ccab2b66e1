/*
 * Implements the two C entry points of BAZNE. Each catches every exception, so only 0 or 1 crosses
 * the C boundary.
 */
#include "BAZNE.h"

#include "platform/dos/current_dir.h"
#include "platform/files/file_services.h"
#include "platform/process/run_program.h"
#include "platform/runtime/public_vars.h"

#define BAZNE_EXPORT __attribute__((visibility("default")))

extern "C" BAZNE_EXPORT int BAZA(void) {
  try {
    const char* folder = zelk_public_get("DB_adresa");
    // A null, empty or missing folder returns 1 without changing the current folder.
    if (!folder || !*folder || !platform::files::exists(folder)) return 1;
    return platform::dos::changeFolder(folder) == 0 ? 0 : 1;
  } catch (...) {
    return 1;
  }
}

extern "C" BAZNE_EXPORT int LISTAJ(const char* cFajl) {
  try {
    if (!cFajl) return 1;
    // Only a negative result from runAndWait counts as failure.
    return platform::process::runAndWait("NOTEPAD.EXE", {std::string(cFajl)}) < 0 ? 1 : 0;
  } catch (...) {
    return 1;
  }
}
