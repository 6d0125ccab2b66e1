/* BAZNE: the data-location library of the archiving program.
 *
 * Conventions as in XBTBase1.h: NUL-terminated Windows-1252 texts, int
 * results, nothing thrown across the interface.
 */
#ifndef BAZNE_H
#define BAZNE_H

#ifdef __cplusplus
extern "C" {
#endif

/* Makes the data folder in use (the public value DB_adresa) the current
 * drive and folder when it is known and exists; otherwise leaves the
 * current folder alone. Returns 0 when it moved, 1 when it did not. */
int BAZA(void);

/* Shows the text file (a DOS path) to the operator in the program that
 * stands for Notepad and waits until it is closed. Returns 0 when it was
 * shown, 1 when no viewer could be started. */
int LISTAJ(const char* cFajl);

#ifdef __cplusplus
}
#endif

#endif
