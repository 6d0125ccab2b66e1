/*
 * Runs the two archive tasks behind wait windows and dialogs. Packing turns a material pattern
 * into a ZIP container, then proves it with a test unpack and a listing before the contents report
 * is written. Restoring unpacks a container into a folder and writes its report. Both store the
 * container's entry list in run.aSpisak, which the report functions then format.
 */
#include "run/archive_runs.h"

#include "bridge/unzip_file.h"
#include "bridge/zip_file.h"
#include "platform/runtime/program_end.h"
#include "platform/ui/dialogs.h"
#include "run/contents_reports.h"
#include "xc_lib/xc_cekaj/wait_windows.h"

// Returns true only when the container was made, passed TestUnZip and was listed without a
// problem. The report is written only in that case.
bool C_arhiviraj(ArchiveRunContext& run, const std::string& ZIP_FajlMaterijal, const std::string& ZIP_FajlKontejner,
                 const std::string& ZIP_FajlIzvestaj) {
  yc_cekaj("ARHIVIRA SE", ZIP_FajlKontejner);
  bool q = ZipFile(ZIP_FajlMaterijal, ZIP_FajlKontejner);
  if (!q) {
    yc_cekaj_kraj();
    platform::runtime::reportCause("GRESKA u arhiviranju: " + ZIP_FajlKontejner + " was not made");
    platform::ui::messageBox(ZIP_FajlKontejner, "GRESKA u arhiviranju");
    return false;
  }
  // The new container is unpacked as a test. When UnZipRunProblem has a detail, it is added to the
  // reported cause.
  q = TestUnZip(ZIP_FajlKontejner);
  if (!q) {
    yc_cekaj_kraj();
    platform::runtime::reportCause("Arhiva NEISPRAVNA: " + ZIP_FajlKontejner + " did not pass the test" +
                                   (UnZipRunProblem().empty() ? "" : " (" + UnZipRunProblem() + ")"));
    // The damaged container stays where it is.
    platform::ui::messageBox(ZIP_FajlKontejner, "Arhiva NEISPRAVNA");
    return false;
  }
  // The wait window closes before the listing, so the listing failure below has no window left to
  // close.
  yc_cekaj_kraj();
  // ViewZip returns a variant, and std::get throws if it holds anything other than the string
  // list.
  run.aSpisak = std::get<std::vector<std::string>>(ViewZip(ZIP_FajlKontejner, false));
  // A listing whose messages were lost is no list of the container: no
  // report with missing entries.
  if (!UnZipRunProblem().empty()) {
    platform::runtime::reportCause("GRESKA u arhiviranju: " + ZIP_FajlKontejner + " could not be listed (" +
                                   UnZipRunProblem() + ")");
    platform::ui::messageBox(ZIP_FajlKontejner, "GRESKA u arhiviranju");
    return false;
  }
  ZIP_Spisak(run.aSpisak, ZIP_FajlKontejner, ZIP_FajlIzvestaj, ZIP_FajlMaterijal);
  return true;
}

// The OK box and the report follow whatever list UnZipFile returns, and the function returns 0 in
// every case.
int C_rearhiviraj(ArchiveRunContext& run, const std::string& ZIP_FajlKontejner, const std::string& UNZIP_FolderKontejner,
                  const std::string& UNZIP_FajlIzvestaj) {
  yc_cekaj("REARHIVIRA SE", ZIP_FajlKontejner);
  run.aSpisak = UnZipFile(ZIP_FajlKontejner, UNZIP_FolderKontejner);
  yc_cekaj_kraj();
  platform::ui::messageBox("Arhivski kontejner:\r\n" + ZIP_FajlKontejner + "\r\nraspakovan u folder:\r\n" +
                               UNZIP_FolderKontejner,
                           "REARHIVIRANO | OK");
  UNZIP_Spisak(run.aSpisak, ZIP_FajlKontejner, UNZIP_FajlIzvestaj, UNZIP_FolderKontejner);
  return 0;
}
