/*
 * Packs one file or a list of files into a ZIP container through the azip32 library, which is
 * loaded at run time. ZipFile checks each pattern and joins them into the include text. It binds
 * the library's entry points into an Azip32 table and calls them in a fixed order: initialise,
 * then owner window and options, then container name and include text, and the pack call last.
 * Success is judged afterwards from the container's file identity before and after the run, not
 * from anything the library returns.
 */
#include "bridge/zip_file.h"

#include "azip32.h"
#include "platform/files/file_services.h"
#include "platform/loader/library.h"
#include "platform/runtime/program_end.h"
#include "platform/text/xbase.h"
#include "platform/ui/dialogs.h"

using namespace platform::xbase;

namespace {

// Each field is a pointer to one library export; the fields are filled only by bind and must not
// be called before bind has returned true.
struct Azip32 {
  decltype(&addZIP_Initialise) Initialise;
  decltype(&addZIP_SetWindowHandle) SetWindowHandle;
  decltype(&addZIP_Recurse) Recurse;
  decltype(&addZIP_SaveStructure) SaveStructure;
  decltype(&addZIP_ArchiveName) ArchiveName;
  decltype(&addZIP_Include) Include;
  decltype(&addZIP) Zip;

  bool bind(const platform::loader::Library& lib) {
    Initialise = lib.function<decltype(Initialise)>("addZIP_Initialise");
    SetWindowHandle = lib.function<decltype(SetWindowHandle)>("addZIP_SetWindowHandle");
    Recurse = lib.function<decltype(Recurse)>("addZIP_Recurse");
    SaveStructure = lib.function<decltype(SaveStructure)>("addZIP_SaveStructure");
    ArchiveName = lib.function<decltype(ArchiveName)>("addZIP_ArchiveName");
    Include = lib.function<decltype(Include)>("addZIP_Include");
    Zip = lib.function<decltype(Zip)>("addZIP");
    // If even one export is missing, bind returns false, so a partly bound table is never used.
    return Initialise && SetWindowHandle && Recurse && SaveStructure && ArchiveName && Include && Zip;
  }
};

// The owner is either a raw handle number or a window object; a null window object gives a null
// handle.
void* NativeHandle(const ZipOwnerWindow& nWindowHandle) {
  if (const auto* n = std::get_if<std::intptr_t>(&nWindowHandle)) return reinterpret_cast<void*>(*n);
  const auto* oWindow = std::get<const platform::ui::NativeWindow*>(nWindowHandle);
  return oWindow ? oWindow->nativeHandle() : nullptr;
}

}  // namespace

// Each trimmed name is followed by "|", so {"a.dbf", " b.ntx "} gives "a.dbf|b.ntx|"; an empty
// list gives "".
std::string ZipIncludeText(const std::vector<std::string>& aFiles) {
  std::string cFiles;
  for (const auto& cFile : aFiles) cFiles += AllTrim(cFile) + "|";
  return cFiles;
}

std::string ZipDerivedArcFile(const std::string& cFile) {
  // The name is cut after its first dot: "DATA.DBF" has its dot at 5, Left keeps "DATA.", and the
  // result is "DATA.ZIP"; "A.B.C" gives "A.ZIP".
  return Left(cFile, At(".", cFile)) + "ZIP";
}

bool ZipFile(const ZipFiles& xFile, const std::optional<std::string>& cArcFileIn,
             const std::optional<ZipOwnerWindow>& nWindowHandle) {
  const bool lSingle = std::holds_alternative<std::string>(xFile);
  const std::vector<std::string> aFiles =
      lSingle ? std::vector<std::string>{std::get<std::string>(xFile)} : std::get<std::vector<std::string>>(xFile);
  std::string cArcFile;
  // An explicit container name takes precedence; a single file derives one.
  if (cArcFileIn) cArcFile = *cArcFileIn;
  else if (lSingle) cArcFile = ZipDerivedArcFile(aFiles.front());
  else return false;  // a list names no container

  for (const auto& cFile : aFiles) {
    // "|" ends each pattern in the include text: a pattern holding one
    // would be packed as two other patterns, material nobody named.
    if (cFile.find('|') != std::string::npos) {
      platform::runtime::reportCause("the file pattern " + cFile + " holds \"|\" and cannot be packed");
      return false;
    }
    if (!platform::files::exists(cFile)) {
      platform::runtime::reportCause("no file matches " + cFile);
      return false;
    }
  }
  const std::string cFiles = ZipIncludeText(aFiles);

  // A container that stood there before proves nothing about this run.
  const auto before = platform::files::identity(cArcFile);

  auto lib = platform::loader::Library::load("azip32.dll");
  Azip32 az{};
  if (!lib || !az.bind(*lib)) {
    platform::runtime::reportCause("azip32.dll cannot be loaded");
    platform::ui::messageBox("Could not find the addZip azip32.dll file!", "DLL missing");
    return false;
  }
  // Initialise comes first so that the settings after it belong to this run.
  az.Initialise();
  if (nWindowHandle) az.SetWindowHandle(NativeHandle(*nWindowHandle));
  az.Recurse(0);
  az.SaveStructure(0);
  az.ArchiveName(cArcFile.c_str());
  az.Include(cFiles.c_str());
  az.Zip();
  // The library is released before the result is checked, since only the file on disk decides
  // success.
  lib.reset();

  const auto after = platform::files::identity(cArcFile);
  // An older container left unchanged keeps the same identity, so it counts as a failure.
  return platform::files::exists(cArcFile) && after && after != before;
}
