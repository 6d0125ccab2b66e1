/*
 * Finds where the program and its data live and readies the folder tree and the server table
 * before any data is opened. DB_PUT builds the DBF, FIRME\FIRMA-01\2001 and TXT folders on the
 * program's folder from Gde_Exe, creating any that are missing. It then makes SERVER.DBF or
 * updates its layout and reads its first record into the public DB_ values. When the stored data
 * folder is gone it falls back to the default one and rewrites the record. Last, it points table
 * lookup at the data folder.
 */
#include "xc_lib/xc_start/data_location.h"

#include "XBTBase1.h"
#include "platform/dbf/work_areas.h"
#include "platform/dos/current_dir.h"
#include "platform/files/file_services.h"
#include "platform/runtime/program_end.h"
#include "platform/runtime/public_vars.h"
#include "platform/text/date_format.h"
#include "platform/text/xbase.h"
#include "platform/ui/dialogs.h"
#include "xc_lib/xc_start/server_table.h"

using namespace platform::xbase;
namespace dbf = platform::dbf;
namespace ui = platform::ui;
using platform::runtime::setPublic;

namespace {

const std::string CRLF = "\r\n";

// A folder of the tree: made when missing; when it cannot be made the
// program stops, since nothing can be kept without it.
void DB_PUT_folder(const std::string& cFolder) {
  if (platform::files::exists(cFolder)) return;
  if (DIRMAKE(cFolder.c_str()) != 0) {
    ui::messageBox("Nemoguc pristup bazi podataka:" + CRLF + cFolder, "STOP PROGRAMA",
                   ui::kButtonsOk | ui::kIconStop);
    platform::runtime::endProgram(platform::runtime::kExitOrderlyStop);
  }
}

}  // namespace

// The full path less the file name and the backslash before it: "C:\PROG\X.EXE" (13) with "X.EXE"
// (5) keeps Left(13 - 5 - 1 = 7), "C:\PROG". A path shorter than the name plus one gives "".
std::string Gde_Exe() {
  const std::string full = AllTrim(platform::dos::programFullPath());
  const std::string name = AllTrim(platform::dos::programFileName());
  if (full.size() < name.size() + 1) return "";
  return Left(full, full.size() - name.size() - 1);
}

std::string Gde_Sam() {
  return AllTrim(std::string(1, platform::dos::currentDrive()) + ":\\" + platform::dos::currentFolder());
}

void DB_PUT() {
  platform::text::setDateFormat("dd.mm.yyyy");

  for (const char* cIme : {"ST_adresa", "DB_adresa", "TX_adresa", "FI_adresa", "DB_firma", "DB_naziv",
                           "DB_godina", "DB_objekt"})
    setPublic(cIme, "");

  const std::string ST_adresa = Gde_Exe();
  setPublic("ST_adresa", ST_adresa);

  // The server table keeps the data folder in a field of fixed width; a
  // longer path would be stored cut short and name another folder (the
  // program folder itself, say) on the next start, so that folder's files
  // would be archived as the data. Stop before anything is written.
  const std::string FI_longest = ST_adresa + "\\FIRME\\FIRMA-01\\2001";
  // The suffix is 20 characters, so a program folder of up to 120 passes; 121 gives 141 and stops.
  if (FI_longest.size() > kServerAdresaWidth) {
    platform::runtime::reportCause("the data folder " + FI_longest + " is " + std::to_string(FI_longest.size()) +
                                   " characters long; SERVER.DBF keeps at most " +
                                   std::to_string(kServerAdresaWidth));
    ui::messageBox("Putanja programa je preduga:" + CRLF + ST_adresa + CRLF + " " + CRLF +
                       "SERVER.DBF prima putanju od najvise " + std::to_string(kServerAdresaWidth) + " znakova",
                   "STOP PROGRAMA", ui::kButtonsOk | ui::kIconStop);
    platform::runtime::endProgram(platform::runtime::kExitOrderlyStop);
  }

  const std::string DB_default = ST_adresa + "\\DBF";
  DB_PUT_folder(DB_default);

  const std::string FI_adresa = ST_adresa + "\\FIRME\\FIRMA-01\\2001";
  setPublic("FI_adresa", FI_adresa);
  for (const std::string& FI_default :
       {ST_adresa + "\\FIRME", ST_adresa + "\\FIRME\\FIRMA-01", ST_adresa + "\\FIRME\\FIRMA-01\\2001"})
    DB_PUT_folder(FI_default);

  const std::string TX_default = ST_adresa + "\\TXT";
  DB_PUT_folder(TX_default);

  std::string DB_adresa = FI_adresa;
  setPublic("DB_adresa", DB_adresa);

  // The DBF folder exists by now, since SERVER.DBF is made in it.
  const std::string cServer = DB_default + "\\SERVER.DBF";
  if (!platform::files::exists(cServer))
    CR_SERV(cServer);
  else
    CR_SERV_izmeni(cServer);

  // A server table still missing after the make or the upgrade stops the program.
  if (!platform::files::exists(cServer)) {
    ui::dialogs().alert("OSTECEN SERVER BAZE PODATAKA");
    platform::runtime::endProgram(platform::runtime::kExitOrderlyStop);
  }

  // The server table is read in a free work area, and the caller's area is selected again
  // afterwards, so the table current on entry stays current.
  const int nOblast = dbf::currentArea();
  dbf::selectFree();
  dbf::use(cServer, dbf::kExclusive);
  dbf::goTop();
  DB_adresa = AllTrim(dbf::fieldGet("DB_ADRESA_").text());
  // Numeric codes come back zero-padded: a stored "1" gives "01" here and "0001" for the year.
  const std::string DB_firma = StrZero(Val(AllTrim(dbf::fieldGet("DB_FIRMA_").text())), 2);
  const std::string DB_naziv = AllTrim(dbf::fieldGet("DB_NAZIV_").text());
  const std::string DB_godina = StrZero(Val(AllTrim(dbf::fieldGet("DB_GODINA_").text())), 4);
  const std::string DB_objekt = StrZero(Val(AllTrim(dbf::fieldGet("DB_OBJEKT_").text())), 2);
  dbf::closeArea();
  dbf::select(nOblast);

  // A blank stored folder means the default company-year folder.
  if (DB_adresa.empty()) DB_adresa = FI_adresa;
  setPublic("DB_adresa", DB_adresa);
  setPublic("DB_firma", DB_firma);
  setPublic("DB_naziv", DB_naziv);
  setPublic("DB_godina", DB_godina);
  setPublic("DB_objekt", DB_objekt);

  const std::string TX_adresa = TX_default;
  setPublic("TX_adresa", TX_adresa);

  // After a warning, a stored folder that does not exist is replaced by the default one, and the
  // first record is rewritten with the default company, year and unit. The next start then finds a
  // folder that exists. DB_firma and the other public values set above keep what was read.
  if (!platform::files::exists(DB_adresa)) {
    const std::string ini_folder = FI_adresa;
    ui::messageBox("Nemoguc pristup u DB" + CRLF + "NE postoji lokacija:" + CRLF + " " + CRLF + DB_adresa + CRLF +
                       " " + CRLF + "DB se locira na:" + CRLF + " " + CRLF + ini_folder,
                   "RESET PROGRAMA", ui::kButtonsOk | ui::kIconExclamation);
    DB_adresa = FI_adresa;
    setPublic("DB_adresa", DB_adresa);

    dbf::use(cServer, dbf::kExclusive | dbf::kNewArea);
    dbf::goTop();
    dbf::fieldPut("DB_ADRESA_", DB_adresa);
    dbf::fieldPut("DB_NAZIV_", kServerDefaultNaziv);
    dbf::fieldPut("DB_FIRMA_", "01");
    dbf::fieldPut("DB_GODINA_", "2001");
    dbf::fieldPut("DB_OBJEKT_", "01");
    dbf::closeArea();
    dbf::commitAll();
    dbf::select(nOblast);
  }

  // Unlike the other checks this one only warns: the program goes on without the help texts.
  if (!platform::files::exists(TX_adresa))
    ui::messageBox("Nemoguc pristup tekstovima uputstva:" + CRLF + TX_adresa, "STOP PROGRAMA",
                   ui::kButtonsOk | ui::kIconStop);

  // Tables opened later by bare name are found and made in the data folder.
  dbf::setDefault(DB_adresa);
  dbf::setPath(DB_adresa);
}
