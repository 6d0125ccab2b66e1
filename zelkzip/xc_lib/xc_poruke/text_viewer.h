#pragma once
// Showing a text file and printing it on the printer at the first parallel
// port, and two small table and file helpers kept beside them. Printing is
// always the command interpreter's "/C COPY file LPT1/B": the bytes go to
// the printer unchanged.
#include <optional>
#include <string>

#include "platform/ui/windows.h"

// The full-desktop read-only viewer of a text file (default "IZLAZ.PRN",
// title "PREGLED"): no wrapping, F10 prints, F11 shows the keys, Esc or the
// close box ends it. A missing file shows an empty text. Returns 0.
int VIDIGA(std::optional<std::string> fajl_txt = std::nullopt,
           std::optional<std::string> naslov_prozora = std::nullopt);

// The viewer's keys: F11 the key help, F10 asks and prints txtfile. Other
// keys do nothing here. obj owns the boxes. Returns 0.
int StampajGa(const std::string& txtfile, int nKey, platform::ui::Window* obj);

// Asks whether to view or print (title default "PREGLED ILI STAMPA",
// question "WINDOWS PRINTER ILI MATRICNI PRINTER"); akcija 0 asks nothing.
// Sets the public value STAMPA: "DA" for direct printing, else "NE". False
// when the alert was closed without a choice.
bool STAMPA_1(std::optional<std::string> naslov = std::nullopt, std::optional<std::string> ispis = std::nullopt,
              std::optional<double> akcija = std::nullopt);

// A help text: viewed through BAZNE's LISTAJ, or printed, as STAMPA_1
// decides. Returns 0.
int UPUTSTVO(std::optional<std::string> naslov, const std::string& txtfile);

// Asks with the document's name and number (public values NAZIV_DOKUMENTA
// and BRJ0_, a field BRJ0_ of the current table winning) and prints fajl.
// Returns 0.
int D_stampa(const std::string& fajl, const std::string& cprinter);

// Opens the text file, upper-cased, in the first viewer program present:
// the program folder's LIST.EXE, Notepad, WordPad; a box for each one
// missing. Returns 0 when the viewer has ended, or after the boxes.
int XLISTAJ(const std::string& cTxt);

// Copies the program folder's LIST.EXE into the current folder; false when
// there is none or it could not be copied.
bool List_EXE();

// Whether a field of the current table begins with cPolje (case-sensitive,
// as far as cPolje goes); false without a table.
bool postoji_polje(const std::string& cPolje);

// Prints the file: copies it to LPT1 through the command interpreter and
// tells the operator "PRINTER NIJE U REDU" when the port took nothing.
void LPT1_stampa(const std::string& cFajl);
