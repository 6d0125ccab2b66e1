#pragma once
// Tables that several workstations use at once: a single open attempt, the
// table lock, the record lock and the append, each of the last three with
// one immediate retry; and the two network messages. They work on the
// current work area of the table engine.
//
// vreme, which callers always give: 0 means "endless" and, like any
// positive value, allows NET_USE its attempt and the others their retry; a
// negative vreme allows neither. It is not counted down and nothing waits
// between attempts.
#include <functional>
#include <optional>
#include <string>

// Opens dbfile in the current work area, alias from the file name:
// exclusive when korisnik is true, else in the engine's default mode, which
// is shared. True when the table is open.
bool NET_USE(const std::string& dbfile, bool korisnik, double vreme);
// Locks the whole current table.
bool FIL_LOCK(double vreme);
// Locks the current record.
bool REC_LOCK(double vreme);
// Appends a blank record (left locked in a shared table).
bool ADD_REC(double vreme);

// The pattern of FIL_LOCK, REC_LOCK and ADD_REC: one attempt, and one more
// at once when vreme allows it.
bool NET_ponovi(double vreme, const std::function<bool()>& pokusaj);

// The network-stop alert ("PRISTUP PODACIMA NIJE MOGUC" when txt is empty;
// ";" separates lines), owned by the application window. Returns 0.
int S_NET(std::optional<std::string> txt = std::nullopt);
// The toolkit's simple alert ("ZAUZETO U MREZI - PRISTUP NIJE MOGUC" when
// txt is empty). Returns 0.
int C_NET(std::optional<std::string> txt = std::nullopt);
