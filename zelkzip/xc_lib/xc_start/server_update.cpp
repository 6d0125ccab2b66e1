#include "xc_lib/xc_start/server_update.h"

#include <optional>
#include <string>

#include "platform/dbf/work_areas.h"
#include "platform/files/file_services.h"
#include "platform/runtime/program_end.h"
#include "platform/runtime/public_vars.h"
#include "platform/text/xbase.h"
#include "xc_lib/xc_nett/net_access.h"
#include "xc_lib/xc_start/data_location.h"

using namespace platform::xbase;
namespace dbf = platform::dbf;
using platform::runtime::getPublic;
using platform::runtime::setPublic;

int P_Server() {
  const std::string cServer = Gde_Exe() + "\\DBF\\SERVER.DBF";
  const int nOblast = dbf::currentArea();
  dbf::use(cServer, dbf::kExclusive | dbf::kNewArea);

  if (dbf::recCount() == 0) {
    dbf::closeArea();
    dbf::select(nOblast);
    platform::files::erase(cServer);
    S_NET("SERVER REKONSTRUISAN;Ponovo startujte program");
    platform::runtime::endProgram(platform::runtime::kExitOrderlyStop);
  }

  dbf::goTop();
  // Positions count in the trimmed text, so that blanks before the folder
  // cannot shift the year and the code.
  const std::string cAdresa = AllTrim(dbf::fieldGet("DB_ADRESA_").text());
  const std::size_t k = RAt("\\", cAdresa);
  const std::string cGodina = SubStr(cAdresa, static_cast<long long>(k) + 1, 4);
  // The two characters just before the backslash (fewer when there are not
  // that many).
  const std::string cFirma = k >= 3 ? SubStr(cAdresa, static_cast<long long>(k) - 2, 2) : Left(cAdresa, k > 0 ? k - 1 : 0);

  dbf::fieldPut("DB_GODINA_", cGodina);
  dbf::fieldPut("DB_FIRMA_", cFirma);
  // A value the caller never created leaves the stored one, rather than
  // blanking the company's name or unit.
  if (const std::optional<std::string> P_NAZIV = getPublic("P_NAZIV")) dbf::fieldPut("DB_NAZIV_", *P_NAZIV);
  if (const std::optional<std::string> P_DEL = getPublic("P_DEL"))
    dbf::fieldPut("DB_OBJEKT_", StrZero(Val(AllTrim(*P_DEL)), 2));
  dbf::commitAll();
  dbf::closeArea();

  dbf::use(cServer, dbf::kExclusive | dbf::kNewArea);
  dbf::goTop();
  setPublic("DB_adresa", AllTrim(dbf::fieldGet("DB_ADRESA_").text()));
  setPublic("DB_firma", dbf::fieldGet("DB_FIRMA_").text());
  setPublic("DB_godina", dbf::fieldGet("DB_GODINA_").text());
  setPublic("DB_naziv", AllTrim(dbf::fieldGet("DB_NAZIV_").text()));
  setPublic("DB_objekt", dbf::fieldGet("DB_OBJEKT_").text());
  dbf::closeArea();
  dbf::select(nOblast);
  return 0;
}
