// The sink of the helpers' reports.
#include "util/trace_sink.h"

namespace {
ut_TraceSink g_sink = nullptr;
}

void ut_SetTraceSink(ut_TraceSink sink) { g_sink = sink; }

int ut_Report(const char *file, int line) { return g_sink != nullptr ? g_sink(file, line) : -3; }
