#pragma once
// The update of the server table's first record from the data folder
// stored in it.

// Takes the business year (the last folder of DB_ADRESA_) and the company
// code (the two characters before it) from the stored data folder, stores
// them with the caller's public values P_NAZIV (company name) and P_DEL
// (unit number, written as two digits), and reloads the public data-location
// values from the record. DB_ADRESA_ is never changed. A table without
// records is deleted and the program ends after the network alert, so that
// the next start makes it anew. Returns 0.
int P_Server();
