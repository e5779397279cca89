/*
 * Answers queries about a satellite's antenna: its description, its offset and its variations with
 * nadir angle and azimuth. A query first turns the file name, or the active set's own file when
 * the name is null, into a satellite index, then picks the entry valid at the epoch. Offsets and
 * variations go on to the blocks that the selector names and sum them with their weights. Entries
 * and blocks are plain pointers into the index, so the `scratch` that may own it is declared in
 * the outermost function and lives until the result is written.
 */
#include "corrections/satellite_antennas.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "corrections/antex_index.h"
#include "corrections/satellite_entries.h"
#include "database/database_info.h"
#include "database/satellite_file.h"
#include "profile/profile.h"
#include "state/library.h"
#include "util/text.h"

namespace {

// The active set's satellite file as found last, with the store's change
// epoch and the set's model then: while both stay, the databases name the
// same file, and a run of look-ups reads no key.
struct SetFileMemo {
    uint64_t epoch;
    char model[sizeof g_lib.sets[0].model];
    char path[LIB_PATH_SIZE];
};
SetFileMemo s_setFile = {0, {}, {}};

// The satellite index of the file a call names; `scratch` holds one made for
// the call alone.
int IndexOf(const char *file, CorrSatelliteIndex *&index,
            std::unique_ptr<CorrSatelliteIndex> &scratch) {
    char path[LIB_PATH_SIZE];
    if (file == nullptr) {
        const uint64_t epoch = prof_ChangeEpoch();
        char model[sizeof s_setFile.model] = {};
        db_ActiveSetModel(model, sizeof model);
        // corr_SelectPhaseModel switches sets in g_lib alone, so the model is compared as well as
        // the store's epoch.
        if (epoch != s_setFile.epoch || std::strcmp(model, s_setFile.model) != 0) {
            // Cleared before the look-up and set again last, so a failed look-up does not leave
            // the new epoch beside an old path.
            s_setFile.epoch = 0;
            const int status = db_SatelliteFilePath(path, sizeof path);
            if (status != ANT_OK) return status;
            ut_CopyText(s_setFile.path, sizeof s_setFile.path, path);
            ut_CopyText(s_setFile.model, sizeof s_setFile.model, model);
            s_setFile.epoch = epoch;
        }
        // Points into the static memo, not a local copy, so it holds until the next refresh.
        file = s_setFile.path;
    }
    index = corr_SatelliteIndexOf(file, scratch);
    return index != nullptr ? ANT_OK : ANT_E_CALIBRATION;
}

// The entry valid at the epoch; `scratch` keeps the index it lies in.
int EntryOf(const char *file, const char *satellite, double epoch, const CorrSatelliteEntry *&entry,
            std::unique_ptr<CorrSatelliteIndex> &scratch) {
    CorrSatelliteIndex *index = nullptr;
    const int status = IndexOf(file, index, scratch);
    if (status != ANT_OK) return status;
    // Reads the entry's blocks on first use, which is why the index is not const. Where two
    // entries hold at the epoch, the one starting later is taken.
    return corr_FindSatellite(*index, satellite, epoch, &entry);
}

void Describe(const CorrSatelliteEntry &entry, int32_t number, AntSatelliteInfo *info) {
    info->validFrom = entry.validFrom;
    info->validUntil = entry.validUntil;
    info->nadirMin = entry.nadirMin;
    info->nadirMax = entry.nadirMax;
    info->nadirStep = entry.nadirStep;
    info->azimuthStep = entry.azimuthStep;
    info->entry = number;
    ut_CopyText(info->type, sizeof info->type, entry.type);
    ut_CopyText(info->code, sizeof info->code, entry.code);
    ut_CopyText(info->svn, sizeof info->svn, entry.svn);
    ut_CopyText(info->cospar, sizeof info->cospar, entry.cospar);
    corr_EpochText(entry.from, info->validFromText);
    corr_EpochText(entry.until, info->validUntilText);
    std::string list;
    int32_t count = 0;
    for (const CorrSatelliteBlock &block : entry.blocks) {
        // Left out of both the text and the count, so the two agree.
        if (block.listed < 0) continue;
        if (!list.empty()) list += ' ';
        list += block.code;
        ++count;
    }
    ut_CopyText(info->frequencies, sizeof info->frequencies, list.c_str());
    info->frequencyCount = count;
}

// The entry's number among the satellite's entries.
int32_t NumberOf(const CorrSatelliteIndex &index, const char *satellite,
                 const CorrSatelliteEntry &entry) {
    // The walk needs no bound: corr_SatelliteEntryNumber gives -1 past the last entry. The match
    // is by address, so `entry` must lie in this very index, not be a copy.
    for (size_t k = 0;; ++k) {
        const long number = corr_SatelliteEntryNumber(index, satellite, k);
        if (number < 0) return 0;
        if (&index.entries[static_cast<size_t>(number)] == &entry) return static_cast<int32_t>(k);
    }
}

// The blocks a selector names and their weights (1 for one signal; the
// ionosphere-free weights for two).
struct Selected {
    int count = 0;
    const CorrSatelliteBlock *block[2] = {nullptr, nullptr};
    double weight[2] = {1.0, 0.0};
};

int Select(const CorrSatelliteEntry &entry, const CorrFrequencySelector &selector, Selected &out) {
    out.count = selector.signals;
    for (int k = 0; k < selector.signals; ++k) {
        out.block[k] = corr_SatelliteBlock(entry, selector.signal[k]);
        if (out.block[k] == nullptr) return ANT_E_ABSENT;
    }
    // One signal keeps the default weight 1.0 and needs no known carrier.
    if (out.count == 1) return ANT_OK;
    const double f1 = corr_CarrierFrequency(out.block[0]->listed);
    const double f2 = corr_CarrierFrequency(out.block[1]->listed);
    // Equal carriers would make the divisor below zero.
    if (f1 <= 0.0 || f2 <= 0.0 || f1 == f2) return ANT_E_ARGUMENT;
    const double d = f1 * f1 - f2 * f2;
    out.weight[0] = f1 * f1 / d;
    out.weight[1] = -(f2 * f2) / d;
    return ANT_OK;
}

int SelectedOf(const char *file, const char *satellite, double epoch,
               const CorrFrequencySelector &selector, const CorrSatelliteEntry *&entry,
               Selected &selected, std::unique_ptr<CorrSatelliteIndex> &scratch) {
    const int status = EntryOf(file, satellite, epoch, entry, scratch);
    // The entry is null on failure, so the selection runs only after ANT_OK.
    return status != ANT_OK ? status : Select(*entry, selector, selected);
}

}  // namespace

int corr_SatelliteInfo(const char *file, const char *satellite, double epoch,
                       AntSatelliteInfo *info) {
    *info = AntSatelliteInfo{};
    // Goes through IndexOf, not EntryOf, because NumberOf needs the index too.
    CorrSatelliteIndex *index = nullptr;
    std::unique_ptr<CorrSatelliteIndex> scratch;
    int status = IndexOf(file, index, scratch);
    if (status != ANT_OK) return status;
    const CorrSatelliteEntry *entry = nullptr;
    status = corr_FindSatellite(*index, satellite, epoch, &entry);
    if (status != ANT_OK) return status;
    Describe(*entry, NumberOf(*index, satellite, *entry), info);
    return ANT_OK;
}

int corr_SatelliteListEntry(const char *file, const char *satellite, int32_t number,
                            AntSatelliteInfo *info) {
    *info = AntSatelliteInfo{};
    CorrSatelliteIndex *index = nullptr;
    std::unique_ptr<CorrSatelliteIndex> scratch;
    const int status = IndexOf(file, index, scratch);
    if (status != ANT_OK) return status;
    // Tested before the number, so an unknown satellite gives ANT_E_NO_ANTENNA even for a negative
    // number, and ANT_END means a known one.
    if (corr_SatelliteEntryCount(*index, satellite) == 0) return ANT_E_NO_ANTENNA;
    const long found =
        number < 0 ? -1 : corr_SatelliteEntryNumber(*index, satellite, static_cast<size_t>(number));
    if (found < 0) return ANT_END;
    CorrSatelliteEntry &entry = index->entries[static_cast<size_t>(found)];
    // The entry is described even when its blocks do not read: the caller then gets its names and
    // validity with ANT_E_CALIBRATION.
    const bool read = corr_ReadSatelliteEntry(entry, index);
    Describe(entry, number, info);
    return read ? ANT_OK : ANT_E_CALIBRATION;
}

int corr_SatelliteOffset(double *xyz, const char *file, const char *satellite, double epoch,
                         const CorrFrequencySelector &selector) {
    for (int k = 0; k < 3; ++k) xyz[k] = 0.0;
    const CorrSatelliteEntry *entry = nullptr;
    Selected selected;
    std::unique_ptr<CorrSatelliteIndex> scratch;
    const int status = SelectedOf(file, satellite, epoch, selector, entry, selected, scratch);
    if (status != ANT_OK) return status;
    // Offsets are held in millimetres. With the weights 2.546 and -1.546, components of 1000 and
    // 800 mm give about 1.309 m.
    for (int s = 0; s < selected.count; ++s)
        for (int k = 0; k < 3; ++k)
            xyz[k] += selected.weight[s] * (selected.block[s]->offset[k] / 1000.0);
    return ANT_OK;
}

int corr_SatelliteVariations(double *values, const double *nadirs, const double *azimuths,
                             int32_t count, const char *file, const char *satellite, double epoch,
                             const CorrFrequencySelector &selector) {
    // The values are 0.0 already (the boundary clears them).
    const CorrSatelliteEntry *entry = nullptr;
    Selected selected;
    std::unique_ptr<CorrSatelliteIndex> scratch;
    const int status = SelectedOf(file, satellite, epoch, selector, entry, selected, scratch);
    if (status != ANT_OK) return status;
    bool finite = true;
    // The call stands before `&& finite` so that the second block is still added after a bad angle
    // in the first. For one signal the values are replaced and the weight is not applied; for two
    // they are added to, hence the need for 0.0 on entry.
    for (int s = 0; s < selected.count; ++s)
        finite = corr_AddSatelliteVariations(*entry, *selected.block[s], nadirs, azimuths, count,
                                             selected.weight[s], selected.count == 1, values) &&
                 finite;
    if (finite) return ANT_OK;
    // One bad angle fails the whole call, so values already computed for good angles are cleared
    // too.
    for (int32_t k = 0; k < count; ++k) values[k] = 0.0;
    return ANT_E_ARGUMENT;
}
