/*
 * Drives the aunzip32.dll library to extract, list or test a zip archive, collecting the library's
 * message lines through a temporary message file. Each public entry point calls UnZipRun. UnZipRun
 * creates the message file, loads and binds the library, and hands it UnZipCallBackFromC as its
 * callback. It then runs one operation, reads the written lines back as records and erases the
 * file. A run that cannot be made yields no records and leaves its reason in cRunProblem until the
 * next run clears it. The file name and the reason are shared globals, so runs must not overlap.
 */
#include "bridge/unzip_file.h"

#include <cstring>
#include <optional>

#include "XBTBase1.h"
#include "aunzip32.h"
#include "bap.h"
#include "bridge/zip_messages.h"
#include "platform/dos/dos_path.h"
#include "platform/files/file_services.h"
#include "platform/files/work_files.h"
#include "platform/runtime/program_end.h"
#include "platform/loader/library.h"
#include "platform/text/xbase.h"
#include "platform/ui/dialogs.h"

using namespace platform::xbase;
using platform::files::File;

namespace {

enum class UnzipMode { Extract, View, Test };

// The message file of the unpack run under way.
std::string cFileName;
// Why the last unpack run failed as a run, "" when it did not.
std::string cRunProblem;

void RunFailed(const std::string& why) {
  cRunProblem = why;
  platform::runtime::reportCause(why);
}

std::string CurrentFolderText() { return platform::dos::absolute(".") ? platform::dos::absolute(".")->str() : "."; }

// Entry points of aunzip32.dll, resolved by name. bind is true only when all nine are found; on
// false at least one pointer is null and none should be called.
struct Aunzip32 {
  decltype(&addUNZIP_Initialise) Initialise;
  decltype(&addUNZIP_InstallCallback) InstallCallback;
  decltype(&addUNZIP_ArchiveName) ArchiveName;
  decltype(&addUNZIP_Include) Include;
  decltype(&addUNZIP_RestoreStructure) RestoreStructure;
  decltype(&addUNZIP_ExtractTo) ExtractTo;
  decltype(&addUNZIP_View) View;
  decltype(&addUNZIP_Test) Test;
  decltype(&addUNZIP) Unzip;

  bool bind(const platform::loader::Library& lib) {
    Initialise = lib.function<decltype(Initialise)>("addUNZIP_Initialise");
    InstallCallback = lib.function<decltype(InstallCallback)>("addUNZIP_InstallCallback");
    ArchiveName = lib.function<decltype(ArchiveName)>("addUNZIP_ArchiveName");
    Include = lib.function<decltype(Include)>("addUNZIP_Include");
    RestoreStructure = lib.function<decltype(RestoreStructure)>("addUNZIP_RestoreStructure");
    ExtractTo = lib.function<decltype(ExtractTo)>("addUNZIP_ExtractTo");
    View = lib.function<decltype(View)>("addUNZIP_View");
    Test = lib.function<decltype(Test)>("addUNZIP_Test");
    Unzip = lib.function<decltype(Unzip)>("addUNZIP");
    return Initialise && InstallCallback && ArchiveName && Include && RestoreStructure && ExtractTo && View &&
           Test && Unzip;
  }
};

// UnZipCallBack as the library calls it, through bap.
void UnZipCallBackFromC(void* /*context*/, void* hwnd, int nMsgNum, const char* cMsg) noexcept {
  try {
    UnZipCallBack(hwnd, nMsgNum, cMsg ? cMsg : "");
  } catch (...) {
    // a lost message line; nothing may cross back into the library
  }
}

// Draws message file names until one names no file, and creates it. False
// when no such file can be created.
bool CreateMessageFile() {
  // Stale work files with the same Z prefix and .TMP suffix in the current folder are removed
  // before new names are drawn.
  if (auto here = platform::dos::toHost(".")) platform::files::removeStaleWorkFiles(*here, "Z", ".TMP");
  for (int nTry = 0; nTry < 1000; ++nTry) {
    // For example, RAND() giving 0.25 yields Z25001.TMP.
    cFileName = "Z" + std::to_string(static_cast<long>(RAND() * 100000) + 1) + ".TMP";
    // A name already in use is skipped, never reused.
    if (platform::files::exists(cFileName)) continue;
    // If creation fails but the file now exists, another process took the name, so the loop draws
    // again.
    if (UnZipCallBack(nullptr, 0, "", cFileName)) return true;
    if (!platform::files::exists(cFileName)) {  // not a race: the folder refuses
      RunFailed("the message file " + cFileName + " cannot be created in " + CurrentFolderText() + ": " +
                std::strerror(messageFileError()));
      return false;
    }
  }
  // All 1000 drawn names were already taken.
  RunFailed("no free message file name in " + CurrentFolderText());
  return false;
}

// The message file is closed through UnZipCallBack before it is erased.
void DropMessageFile() {
  UnZipCallBack(nullptr, 0, "", std::nullopt, true);
  platform::files::erase(cFileName);
}

// The records of one unpack run, or nothing when the run could not be made
// (no message file, no library).
std::optional<std::vector<std::string>> UnZipRun(const std::string& cArcFile, UnzipMode mode,
                                                 const std::string& cPath) {
  // Cleared first, so UnZipRunProblem always describes the latest run.
  cRunProblem.clear();
  if (!CreateMessageFile()) return std::nullopt;

  const BA_WINDOW_NUMBER_TEXT pCallBack = BACALLBACK(&UnZipCallBackFromC, nullptr, BA_FORM_WINDOW_NUMBER_TEXT);
  auto lib = platform::loader::Library::load("aunzip32.dll");
  Aunzip32 au{};
  const bool lLoaded = lib && au.bind(*lib);
  if (!lLoaded) platform::ui::messageBox("Could not find the addZip aunzip32.dll file!", "DLL missing");
  // Either failure closes and erases the message file before returning, so no temporary file stays
  // behind. The message box appears only when the library itself failed.
  if (!lLoaded || !pCallBack) {
    BAFREECALLBACK(pCallBack);
    DropMessageFile();
    RunFailed(lLoaded ? "the message callback cannot be made" : "aunzip32.dll cannot be loaded");
    return std::nullopt;
  }

  au.Initialise();
  au.InstallCallback(pCallBack);
  au.ArchiveName(cArcFile.c_str());
  // Extract takes every entry through the *.* pattern into cPath; View and Test need no
  // destination.
  switch (mode) {
    case UnzipMode::Extract:
      au.Include("*.*");
      au.RestoreStructure(0);
      au.ExtractTo(cPath.c_str());
      break;
    case UnzipMode::View: au.View(); break;
    case UnzipMode::Test: au.Test(); break;
  }
  au.Unzip();
  // The library is unloaded before the callback is freed, so no later call from it can reach a
  // freed callback.
  lib.reset();
  BAFREECALLBACK(pCallBack);

  // Lines that did not reach the file would make a damaged container pass
  // and a listing come back short: such a run has no result.
  if (!UnZipCallBack(nullptr, 0, "", std::nullopt, true)) {
    platform::files::erase(cFileName);
    RunFailed("the message file " + cFileName + " in " + CurrentFolderText() + " cannot be written: " +
              std::strerror(messageFileError()));
    return std::nullopt;
  }
  std::vector<std::string> aRecords;
  File nHandle = File::open(cFileName);
  if (!nHandle.isOpen()) {
    RunFailed("the message file " + cFileName + " cannot be read: " + std::strerror(nHandle.lastError()));
    platform::files::erase(cFileName);
    return std::nullopt;
  }
  // Reading stops at the first empty record.
  for (std::string cRecord = ReadFlatRecord(nHandle); !cRecord.empty(); cRecord = ReadFlatRecord(nHandle))
    aRecords.push_back(cRecord);
  nHandle.close();
  platform::files::erase(cFileName);
  return aRecords;
}

// Keeps the text after the last backslash: "DIR\\A.TXT" gives "A.TXT", and a record with no
// backslash comes back whole.
std::string AfterLastBackslash(const std::string& cRecord) {
  return SubStr(cRecord, static_cast<long long>(RAt("\\", cRecord)) + 1);
}

}  // namespace

std::vector<std::string> UnZipFile(const std::string& cArcFile, const std::string& cPath, bool lFullPath) {
  std::vector<std::string> aFileList;
  auto aRecords = UnZipRun(cArcFile, UnzipMode::Extract, cPath);
  // A run that could not be made gives an empty list, just like an empty archive; UnZipRunProblem
  // tells the two apart.
  if (!aRecords) return aFileList;
  for (const auto& cRecord : *aRecords) aFileList.push_back(lFullPath ? cRecord : AfterLastBackslash(cRecord));
  return aFileList;
}

ZipListing ViewZip(const std::string& cArcFile, bool lFullPath) {
  auto aRecords = UnZipRun(cArcFile, UnzipMode::View, "");
  // With lFullPath, each record is split into fields by SplitZipMessage; otherwise only the name
  // after the last backslash is kept. Either shape is empty when the run failed.
  if (lFullPath) {
    std::vector<std::vector<std::string>> aFileList;
    if (aRecords)
      for (const auto& cRecord : *aRecords) aFileList.push_back(SplitZipMessage(cRecord));
    return aFileList;
  }
  std::vector<std::string> aFileList;
  if (aRecords)
    for (const auto& cRecord : *aRecords) aFileList.push_back(AfterLastBackslash(cRecord));
  return aFileList;
}

bool TestUnZip(const std::string& cArcFile) {
  auto aRecords = UnZipRun(cArcFile, UnzipMode::Test, "");
  if (aRecords)
    for (const auto& cRecord : *aRecords) platform::runtime::reportCause("test of " + cArcFile + ": " + cRecord);
  // A pass needs a run that was made and wrote no message line. Any line counts as a fault and has
  // already been reported with the archive name.
  return aRecords && aRecords->empty();
}

// The reference stays valid, but its text is cleared when the next run starts.
const std::string& UnZipRunProblem() { return cRunProblem; }
