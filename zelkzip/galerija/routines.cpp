/*
 * Builds the table of routines that the gallery program looks up by name. Each entry pairs a usage
 * text with a lambda that turns the text arguments into the routine's parameters through arg and
 * number. Where a routine reads public values or the current table, the lambda sets them or opens
 * the table first. It then renders the result as text: numbers with std::to_string, logicals as
 * ".T." or ".F.", and routines without a result as "NIL". The table is built once, on the first
 * call to routines(), and names are looked up without regard to case.
 */
#include "galerija/routines.h"

#include <strings.h>

#include <optional>

#include "platform/dbf/work_areas.h"
#include "platform/runtime/public_vars.h"
#include "platform/text/xbase.h"
#include "platform/ui/dialogs.h"
#include "xc_lib/xc_alert/alert_box.h"
#include "xc_lib/xc_autor/about_window.h"
#include "xc_lib/xc_cekaj/wait_windows.h"
#include "xc_lib/xc_poruke/confirm_prompt.h"
#include "xc_lib/xc_poruke/text_panels.h"
#include "xc_lib/xc_poruke/text_viewer.h"
#include "xc_lib/xc_nett/net_access.h"
#include "xc_lib/xc_start/server_update.h"
#include "xc_lib/xc_start/data_location.h"
#include "xc_lib/xc_start/program_info.h"

namespace galerija {
namespace {

namespace ui = platform::ui;

// An argument that was not given is omitted; "-" omits one explicitly, so
// later ones can still be given.
std::optional<std::string> arg(const Args& a, std::size_t i) {
  // A missing index and "-" both give nullopt, so {"x", "-", "y"} omits only the second parameter.
  if (i >= a.size() || a[i] == "-") return std::nullopt;
  return a[i];
}

std::optional<int> number(const Args& a, std::size_t i) {
  auto v = arg(a, i);
  if (!v) return std::nullopt;
  // The text goes through Val and is then truncated toward zero, so "2.9" gives 2 and an omitted
  // argument stays nullopt.
  return static_cast<int>(platform::xbase::Val(*v));
}

bool isNumber(const std::string& s) {
  // Only unsigned digit strings count: "-1" or "3.5" is not a number here, so neither can end
  // AlertBox's captions.
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

std::string logical(bool l) { return l ? ".T." : ".F."; }

// A key by name: F1..F12, Esc, Enter, or a character.
int keyCode(const std::string& k) {
  // "F10" takes the digits "10" and gives kKeyF1 + 9. "F" alone or "Fx" fails this test and falls
  // through to its first byte.
  if (k.size() >= 2 && (k[0] == 'F' || k[0] == 'f') && isNumber(k.substr(1))) return ui::kKeyF1 + std::stoi(k.substr(1)) - 1;
  if (::strcasecmp(k.c_str(), "Esc") == 0) return ui::kKeyEsc;
  if (::strcasecmp(k.c_str(), "Enter") == 0) return ui::kKeyEnter;
  // Any other name gives its first byte, so "Escape" (which is not equal to "Esc") gives 'E'; an
  // empty name gives 0.
  return k.empty() ? 0 : static_cast<unsigned char>(k[0]);
}

// Opens a table shared in the current area, for the routines that work on
// the current table.
void openTable(const Args& a) {
  // With no first argument, or with "-", the current area is left as it was.
  if (auto t = arg(a, 0)) platform::dbf::use(*t);
}

std::string point(ui::Point p) { return "{" + std::to_string(p.x) + ", " + std::to_string(p.y) + "}"; }

// The parameter prametar, when given, and the data location, as a started
// program has them.
void startedProgram(const Args& a) {
  if (auto p = arg(a, 0)) platform::runtime::setPublic("prametar", *p);
  DB_PUT();
}

Routines make() {
  Routines r;
  r["AlertBox"] = {"cText [aCaption...] [nSysIcon [cTitle [cFont [cBoja]]]]", [](const Args& a) {
                     // The captions run up to the first number, the icon.
                     std::size_t i = 1;
                     std::vector<std::string> captions;
                     while (i < a.size() && !isNumber(a[i]) && a[i] != "-") captions.push_back(a[i++]);
                     // At this point i is the first argument that is numeric or "-". The icon
                     // comes from it, and title, font and colour come from the next three. For
                     // {"Text", "Yes", "No", "48", "T"} the captions are Yes and No, the icon is
                     // 48 and the title is T.
                     auto icon = number(a, i);
                     // When no captions are given, the parameter is passed as absent, not as an
                     // empty list.
                     return std::to_string(AlertBox(nullptr, arg(a, 0),
                                                    captions.empty() ? std::nullopt : std::optional(captions), icon,
                                                    arg(a, i + 1), arg(a, i + 2), arg(a, i + 3)));
                   }};
  r["TablaTexta"] = {"[cNaslov_prozora [cNaslov_table [cText [cDugme]]]]", [](const Args& a) {
                       return std::to_string(TablaTexta(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3)));
                     }};
  r["c_natpis"] = {"cT1 cT2 cT3 cT4 cT5 [cNaslov_prozora [cDugme [ikona]]]", [](const Args& a) {
                     // The five texts are passed as plain strings: missing ones become empty, and
                     // "-" is passed literally, because arg is not used here.
                     auto t = [&](std::size_t i) { return i < a.size() ? a[i] : std::string(); };
                     return std::to_string(c_natpis(t(0), t(1), t(2), t(3), t(4), arg(a, 5), arg(a, 6), number(a, 7)));
                   }};
  r["c_poruka"] = {"poruka [naslov]", [](const Args& a) {
                     return std::to_string(c_poruka(arg(a, 0).value_or(""), arg(a, 1)));
                   }};
  r["Center_Pos"] = {"width height refWidth refHeight", [](const Args& a) {
                       // Missing or "-" sizes become 0, so the reference size defaults to {0, 0}.
                       return point(Center_Pos({number(a, 0).value_or(0), number(a, 1).value_or(0)},
                                               {number(a, 2).value_or(0), number(a, 3).value_or(0)}));
                     }};
  r["X_info"] = {"[prametar]", [](const Args& a) {
                   startedProgram(a);
                   X_info();
                   // The window returns at once; its OK button ends it.
                   while (X_info_open()) ui::dialogs().dispatchNextEvent();
                   return std::string("NIL");
                 }};
  r["X_info1"] = {"[prametar]", [](const Args& a) {
                    startedProgram(a);
                    return X_info1();
                  }};
  r["Gde_Ver"] = {"", [](const Args&) { return Gde_Ver(); }};
  r["Gde_Tip"] = {"", [](const Args&) { return Gde_Tip(); }};
  r["Gde_Par"] = {"[prametar]", [](const Args& a) {
                    // Unlike startedProgram, this only sets prametar and does not call DB_PUT.
                    if (auto p = arg(a, 0)) platform::runtime::setPublic("prametar", *p);
                    return Gde_Par();
                  }};
  r["O_programu"] = {"", [](const Args&) { return std::to_string(O_programu()); }};
  r["F_ND"] = {"tekst1 tekst2 [slika [naslov [stop]]]", [](const Args& a) {
                 return std::string(F_ND(arg(a, 0).value_or(""), arg(a, 1).value_or(""), arg(a, 2), arg(a, 3),
                                         number(a, 4))
                                        ? ".T."
                                        : ".F.");
               }};
  r["yc_cekaj_test"] = {"", [](const Args&) {
                          yc_cekaj_test();
                          return std::string("NIL");
                        }};
  r["xc_cekaj_test"] = {"[lStop: 1 or 0]", [](const Args& a) {
                          auto stop = number(a, 0);
                          // Any nonzero number gives true and "0" gives false; with no argument,
                          // the flag is passed as absent.
                          xc_cekaj_test(stop ? std::optional<bool>(*stop != 0) : std::nullopt);
                          return std::string("NIL");
                        }};
  r["VIDIGA"] = {"[fajl_txt [naslov_prozora]]", [](const Args& a) {
                   return std::to_string(VIDIGA(arg(a, 0), arg(a, 1)));
                 }};
  r["StampajGa"] = {"txtfile key (F10, F11)", [](const Args& a) {
                      // A missing key name gives code 0; "F10" and "F11" go through keyCode.
                      return std::to_string(StampajGa(arg(a, 0).value_or(""), keyCode(arg(a, 1).value_or("")), nullptr));
                    }};
  r["STAMPA_1"] = {"[naslov [ispis [akcija]]]", [](const Args& a) {
                     auto akcija = arg(a, 2);
                     // The action is parsed as a double without truncation, unlike the number()
                     // parameters.
                     const bool l = STAMPA_1(arg(a, 0), arg(a, 1),
                                             akcija ? std::optional<double>(platform::xbase::Val(*akcija)) : std::nullopt);
                     // The text reports the logical result followed by the public value STAMPA as
                     // it stands after the call.
                     return logical(l) + " STAMPA=" + platform::runtime::getPublic("STAMPA").value_or("");
                   }};
  r["UPUTSTVO"] = {"naslov txtfile", [](const Args& a) {
                     return std::to_string(UPUTSTVO(arg(a, 0), arg(a, 1).value_or("")));
                   }};
  r["D_stampa"] = {"fajl cprinter [NAZIV_DOKUMENTA [BRJ0_]]", [](const Args& a) {
                     // The public values are set before D_stampa is called, and only those that
                     // were given are set.
                     if (auto v = arg(a, 2)) platform::runtime::setPublic("NAZIV_DOKUMENTA", *v);
                     if (auto v = arg(a, 3)) platform::runtime::setPublic("BRJ0_", *v);
                     return std::to_string(D_stampa(arg(a, 0).value_or(""), arg(a, 1).value_or("")));
                   }};
  r["XLISTAJ"] = {"cTxt", [](const Args& a) { return std::to_string(XLISTAJ(arg(a, 0).value_or(""))); }};
  r["List_EXE"] = {"", [](const Args&) { return logical(List_EXE()); }};
  r["postoji_polje"] = {"table cPolje", [](const Args& a) {
                          openTable(a);
                          // The field name is read directly from the arguments, so "-" is passed
                          // as a name and is not treated as omitted.
                          return logical(postoji_polje(a.size() > 1 ? a[1] : std::string()));
                        }};
  r["NET_USE"] = {"dbfile korisnik(1/0) vreme", [](const Args& a) {
                    // The user flag is true for any nonzero number, and the time defaults to
                    // Val("0").
                    return logical(NET_USE(arg(a, 0).value_or(""), number(a, 1).value_or(0) != 0,
                                           platform::xbase::Val(arg(a, 2).value_or("0"))));
                  }};
  r["FIL_LOCK"] = {"table vreme", [](const Args& a) {
                     openTable(a);
                     return logical(FIL_LOCK(platform::xbase::Val(arg(a, 1).value_or("0"))));
                   }};
  r["REC_LOCK"] = {"table vreme", [](const Args& a) {
                     openTable(a);
                     // The table is positioned on its top record before the lock is tried.
                     platform::dbf::goTop();
                     return logical(REC_LOCK(platform::xbase::Val(arg(a, 1).value_or("0"))));
                   }};
  r["ADD_REC"] = {"table vreme", [](const Args& a) {
                    openTable(a);
                    return logical(ADD_REC(platform::xbase::Val(arg(a, 1).value_or("0"))));
                  }};
  r["S_NET"] = {"[txt]", [](const Args& a) { return std::to_string(S_NET(arg(a, 0))); }};
  r["C_NET"] = {"[txt]", [](const Args& a) { return std::to_string(C_NET(arg(a, 0))); }};
  r["P_Server"] = {"[P_NAZIV [P_DEL]]", [](const Args& a) {
                     // DB_PUT runs before P_NAZIV and P_DEL are set. The five DB_ values read
                     // after P_Server are joined with CR LF, which main turns into separate lines.
                     DB_PUT();
                     if (auto v = arg(a, 0)) platform::runtime::setPublic("P_NAZIV", *v);
                     if (auto v = arg(a, 1)) platform::runtime::setPublic("P_DEL", *v);
                     P_Server();
                     std::string out;
                     for (const char* n : {"DB_adresa", "DB_firma", "DB_godina", "DB_naziv", "DB_objekt"})
                       out += std::string(out.empty() ? "" : "\r\n") + n + "=" + platform::runtime::getPublic(n).value_or("");
                     return out;
                   }};
  return r;
}

}  // namespace

bool NoCase::operator()(const std::string& a, const std::string& b) const {
  // Because strcasecmp is used, "alertbox" finds "AlertBox"; two names that differ only in case
  // would be one key.
  return ::strcasecmp(a.c_str(), b.c_str()) < 0;
}

const Routines& routines() {
  // As a function-local static, the table is built on the first call only and shared by every
  // later call.
  static const Routines r = make();
  return r;
}

}  // namespace galerija
