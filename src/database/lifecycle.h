// Initialisation and the database files behind the indexes: loading the
// databases of a folder, building the indexes from them, keeping the indexes
// in step with the files, and the current database.
#pragma once

// Loads the database in `folder` (null: the path found at load) and, when
// enabled, the custom database, and builds the indexes. Uninitialises first.
// ANT_OK, or ANT_E_STATE (traced where an index could not be built; the
// library is then not initialised).
int db_Initialize(const char *folder);

// Leaves the library not initialised (see state_Reset), and where a watch
// keeps folders open (Windows) stops watching the database files (see
// prof_ReleaseWatches).
void db_Uninitialize();

// Makes the database that holds the antenna current. The database index (0 or
// 1), or -1 when the library is not ready (the current database is then
// unchanged).
int SelectAntennaDatabase(const char *antenna);

// Compares the databases with the disk (once per exported call; `again`: once
// more) and, when one of them is not the file the indexes were built from,
// builds the indexes again (the phase table cache goes with them). ANT_OK, or
// ANT_E_STATE when the indexes could not be built (the library is then not
// initialised).
int db_Refresh(bool again);

// Builds the indexes again from the databases as the store holds them. The
// active set stays. ANT_OK, or ANT_E_STATE (traced; the library is then not
// initialised).
int db_Rescan();

// Records the identities of the databases as the store now holds them: what
// the library saved itself is what its indexes describe.
void db_NoteSaved();
