// Creating and deleting antennas: the antenna's section, its type code, its
// entries in the groups and its entries in the in-memory indexes.
#pragma once

// The new antenna's type code (the highest type code plus one), or -1 when the
// type index cannot take it or no type code is left (the highest is 32767),
// -9 when the database cannot be written, -11 when the current database
// already has a section of the name (cut to 40 characters).
int db_CreateAntenna(const char *name);

// True when the text can name a new antenna: its first 40 characters (the
// section; the whole text becomes its Name) can name a section.
bool db_IsNewAntennaName(const char *name);

// Deletes the antenna from every group that lists it, from the indexes and the
// phase table cache, and deletes its section. 0 also when the current database
// has no such section; -9; -10 a read-only group lists the antenna (nothing is
// changed then).
int db_DeleteAntenna(const char *name);
