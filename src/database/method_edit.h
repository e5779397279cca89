// Editing an antenna's measurement methods (MeasMethod%d of its section),
// keeping the method list without gaps and the RINEXMethod key and the group
// entries that refer to the methods in step. A method that a read-only group
// lists for the antenna cannot be changed or deleted.
#pragma once

#include <cstdint>

#include "gnssant.h"

// Bodies of the exported functions after the argument and state checks. All
// of them work on the current database as it is when they are called.
int db_CreateMethod(const char *antenna, const AntMethod *method);
int db_SetAntennaMethod(const char *antenna, int16_t number, const AntMethod *method);
int db_DeleteMethod(const char *antenna, int16_t number);
// 0 when the method exists and no read-only group lists it for the antenna;
// -5 no section in the current database; -6 not defined; -10 protected.
int db_CheckMethod(const char *antenna, int16_t number);

// The argument check of the method writers: 0, or -2 when the method's
// written form holds a line break or would not fit the 159 characters that
// read it back.
int db_CheckMethodValue(const AntMethod *method);
