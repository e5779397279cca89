/*
 * Wraps the library's file-attribute calls: phase_sets walks the sets from first to next,
 * active_set_name searches that list, and select_model turns a library status into an exit status
 * with a message.
 */
#include "phase_sets.h"

#include <cstring>

#include "field_text.h"
#include "report.h"

std::vector<AntPhaseSetInfo> phase_sets() {
    std::vector<AntPhaseSetInfo> sets;
    AntPhaseSetInfo info;
    std::memset(&info, 0, sizeof info);
    // The cap of 100 ends the walk even if the library keeps answering ANT_OK.
    for (int status = ant_GetFileAttribute(ANT_FILE_ATTR_FIRST_SET, &info);
         status == ANT_OK && sets.size() < 100;
         status = ant_GetFileAttribute(ANT_FILE_ATTR_NEXT_SET, &info)) {
        sets.push_back(info);
        std::memset(&info, 0, sizeof info);
    }
    return sets;
}

std::string active_set_name() {
    for (const auto &set : phase_sets())
        if (set.active) return field_text(set.name);
    // With no set active, this fixed key stands in for the name.
    return "PhaseCorrTable";
}

bool active_model(std::string &model) {
    char text[64] = {0};
    const bool active = ant_GetFileAttribute(ANT_FILE_ATTR_ACTIVE_MODEL, text) == ANT_OK;
    model = field_text(text);
    return active;
}

bool is_absolute_model(const std::string &model) { return model == "IFE"; }

int select_model(const std::string &model) {
    const int status = ant_SetAntennaModel(model.c_str());
    if (status == ANT_E_ABSENT)
        return fail(status, "no phase-correction set has the model " + quoted(model));
    if (status != ANT_OK)
        return fail_with_reason(status, "cannot select the model " + quoted(model));
    return 0;
}
