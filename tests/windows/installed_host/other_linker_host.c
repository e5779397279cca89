/* A host of gnssant.dll linked by a Windows linker other than the GNU one
   (lld-link, as the platform's own toolchains link: safe exception handler
   tables on, no C runtime), through gnssant.lib and the installed header. It
   ends with exit status 0 when the DLL gives the header's version and reduces a
   slant height through a call with double and pointer arguments; each failed
   check sets a bit of the status. */
#include "gnssant.h"

__declspec(dllimport) void __stdcall ExitProcess(unsigned int code);

/* The compiler asks for this symbol where floating point is used; the C runtime
   that defines it is not linked. */
int _fltused = 0;

static int same_text(const char *a, const char *b) {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

void __cdecl start(void) {
    unsigned status = 0;
    AntMethod method = {0.084, -0.034, 0.0, ""};
    double reduced = 0.0, difference = 0.0;

    if (!same_text(ant_GetVersion(), GNSSANT_VERSION)) status |= 1;
    if (ant_Correct(1.5, &reduced, &method) != ANT_OK) status |= 2;
    /* reduced = sqrt(1.5^2 - 0.084^2) - 0.034, without a square root at hand */
    difference = (reduced + 0.034) * (reduced + 0.034) - (1.5 * 1.5 - 0.084 * 0.084);
    if (difference > 1e-9 || difference < -1e-9) status |= 4;
    ExitProcess(status);
}
