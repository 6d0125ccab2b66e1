#include "run/copy_medium.h"

#include "XBTBase1.h"
#include <cstring>

#include "platform/files/file_services.h"
#include "platform/runtime/program_end.h"
#include "platform/text/xbase.h"
#include "platform/ui/dialogs.h"
#include "xc_lib/xc_cekaj/wait_windows.h"
#include "xc_lib/xc_poruke/confirm_prompt.h"
#include "xc_lib/xc_start/data_location.h"

using namespace platform::xbase;

std::string slovo_drajva() {
  const std::string drajv = Gde_Exe() + "\\DBF\\DRAJV.ZEL";
  if (!platform::files::exists(drajv)) {
    if (const int e = platform::files::writeWhole(drajv, "\r\nD"))
      platform::runtime::reportCause(drajv + ": " + std::strerror(e));
  }
  // Trimming blanks never changes which letter comes first, so the file is
  // read only up to its first letter, in pieces, skipping the holes of a
  // sparse file: a file of any size costs no memory. A file that is not a
  // regular file is not opened (it could block or never end): D.
  std::string letter = "D";
  platform::files::File f = platform::files::File::open(drajv);
  char cDrajv[65536];
  for (long long at = f.seekData(0); at >= 0; at = f.seekData(at)) {
    const long nDrajv = f.read(cDrajv, sizeof cDrajv);
    if (nDrajv <= 0) break;
    for (long i = 0; i < nDrajv; ++i) {
      const char Dslovo = cDrajv[i];
      const auto code = static_cast<unsigned char>(Dslovo);
      if (code > 64 && code < 91) return std::string(1, Dslovo);
    }
    at += nDrajv;
  }
  return letter;
}

int C_kopiraj(const std::string& ZIP_FajlKontejner) {
  const std::string drajv = slovo_drajva();
  const std::string naslov = "Kopiranje na drajv: " + drajv;
  const std::string tekst1 = "Kopiranje arhive\r\narhivskog ZIP fajl-paketa:\r\n" + ZIP_FajlKontejner +
                             "\r\nna drajv " + drajv;
  if (!F_ND(tekst1, "", "?", naslov)) return 0;

  const std::size_t nPozicija = RAt("\\", ZIP_FajlKontejner);
  const std::string FajlDrajv = drajv + ":\\" + AllTrim(SubStr(ZIP_FajlKontejner, nPozicija + 1, 100));

  yc_cekaj("KOPIRA SE na drajv " + drajv, ZIP_FajlKontejner);
  const int nRezultat = FILECOPY(ZIP_FajlKontejner.c_str(), FajlDrajv.c_str());
  yc_cekaj_kraj();
  platform::ui::messageBox(nRezultat > 0 ? "ARHIVA KOPIRANA NA EXTERNI MEDIUM" : "Drajv nije u redu - kopiranje nije moguce",
                           naslov);
  return 0;
}
