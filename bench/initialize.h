// The library initialised on one generated catalogue alone, as the
// calibration benchmarks need it.
#pragma once

#include <stdlib.h>

#include <string>

#include "gnssant.h"

// Initialises the library on the catalogue in `folder` with no custom
// database (GNSSANT_CUSTOM_DIR names the empty folder `noCustom`, and the
// custom database is disabled) and its calibration files from `pcvFolder`
// (null: the catalogue's own folder). True when the library is ready.
inline bool InitializeAlone(const std::string &folder, const std::string &noCustom,
                            const char *pcvFolder) {
    if (pcvFolder != nullptr)
        setenv("GNSSANT_PCV_DIR", pcvFolder, 1);
    else
        unsetenv("GNSSANT_PCV_DIR");
    setenv("GNSSANT_CUSTOM_DIR", noCustom.c_str(), 1);
    ant_EnableCustomINI(0);
    return ant_Initialize(folder.c_str()) == 0;
}
