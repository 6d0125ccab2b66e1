/*
 * Table access for several workstations at once. NET_USE makes one open attempt, while FIL_LOCK,
 * REC_LOCK and ADD_REC run their engine call through NET_ponovi. S_NET and C_NET show the network
 * messages. All of them act on the engine's current work area.
 */
#include "xc_lib/xc_nett/net_access.h"

#include "platform/dbf/work_areas.h"
#include "platform/ui/dialogs.h"
#include "xc_lib/xc_alert/alert_box.h"

namespace dbf = platform::dbf;
namespace ui = platform::ui;

namespace {

// Whether vreme allows the open, or a retry: 0 is "endless".
bool allowed(double vreme) {
  const bool beskon = vreme == 0;
  // Zero and every positive value pass. For example, allowed(0) and allowed(2.5) are true, while
  // allowed(-1) is false.
  return beskon || vreme > 0;
}

}  // namespace

bool NET_ponovi(double vreme, const std::function<bool()>& pokusaj) {
  if (pokusaj()) return true;
  // The second attempt runs only after a failed first one and only when vreme allows it, so with
  // vreme -1 a failed lock is final.
  return allowed(vreme) && pokusaj();
}

bool NET_USE(const std::string& dbfile, bool korisnik, double vreme) {
  if (!allowed(vreme)) return false;
  // Not exclusive: no mode named, so the engine's default (shared) applies.
  const bool ok = korisnik ? dbf::use(dbfile, dbf::kExclusive) : dbf::use(dbfile);
  // A use call that succeeds still counts as a failure when the engine reports a network error.
  return ok && !dbf::netErr();
}

bool FIL_LOCK(double vreme) {
  return NET_ponovi(vreme, [] { return dbf::fLock(); });
}

bool REC_LOCK(double vreme) {
  return NET_ponovi(vreme, [] { return dbf::rLock(); });
}

bool ADD_REC(double vreme) {
  return NET_ponovi(vreme, [] { return dbf::appendBlank() && !dbf::netErr(); });
}

int S_NET(std::optional<std::string> txt) {
  if (!txt || txt->empty()) txt = "PRISTUP PODACIMA NIJE MOGUC";
  AlertBox(ui::dialogs().applicationWindow(), txt, std::vector<std::string>{"~Nastavi"}, ui::kIconNetwork,
           ":: STOP MREZA ::");
  return 0;
}

int C_NET(std::optional<std::string> txt) {
  if (!txt || txt->empty()) txt = "ZAUZETO U MREZI - PRISTUP NIJE MOGUC";
  ui::dialogs().alert(*txt);
  return 0;
}
