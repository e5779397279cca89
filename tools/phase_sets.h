// The phase-correction sets of the database and the active one.
#pragma once

#include <string>
#include <vector>

#include "gnssant.h"

// The phase-correction sets, in list order.
std::vector<AntPhaseSetInfo> phase_sets();

// The key that names each antenna's calibration file in the active set.
std::string active_set_name();

// Whether a set is active; its model in model when one is.
bool active_model(std::string &model);

// Whether the set of a model takes absolute calibrations: model IFE does, any
// other takes relative ones.
bool is_absolute_model(const std::string &model);

// Selects the first set of the model. Returns an exit status, with a message
// when no set has the model or the library refuses.
int select_model(const std::string &model);
