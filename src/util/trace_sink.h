// Where the helpers of this layer report a defensive check that fired (a null
// argument): the library's error trace, which lives above this layer, in the
// diagnostics, and is installed here when the library attaches. Until then a
// report goes nowhere, as a trace does while no log file is named.
#pragma once

typedef int (*ut_TraceSink)(const char *file, int line);

// Installs the sink (null: none).
void ut_SetTraceSink(ut_TraceSink sink);

// Reports where a check fired: the sink's result, or -3 without a sink.
int ut_Report(const char *file, int line);

#define UT_REPORT() ut_Report(__FILE__, __LINE__)
