#include "corrections/antex_index.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "antex/antex.h"
#include "corrections/antex_calibration.h"
#include "corrections/calibration_stream.h"
#include "corrections/phase_table.h"
#include "corrections/satellite_entries.h"
#include "database/lookups.h"
#include "database/rinex_names.h"
#include "diagnostics/trace.h"
#include "platform/platform.h"
#include "profile/profile.h"
#include "state/keyed_table.h"
#include "state/library.h"

namespace {

constexpr unsigned long long kNowhere = ~0ull;

// Files indexed at most; one more makes the oldest index go.
constexpr size_t kMaxIndexedFiles = 64;

// The bytes of the indexed files kept at most, all together: a file that
// would pass it makes the oldest indexes go, and a larger file is read from
// the disk at each load.
constexpr unsigned long long kMaxKeptBytes = 256ull << 20;

// A line that the search for an antenna meets: a TYPE / SERIAL NO line with
// its lookup name, or a line that ends the search (a PCV TYPE / REFANT line,
// a TYPE / SERIAL NO line that cannot be read).
struct SearchLine {
    unsigned long long offset;      // where the line starts
    unsigned long long entryStart;  // where a load reads from: the entry's START OF ANTENNA
    int name;                       // the lookup name's number; -1 ends the search
};

// How the header ends for relative (0) or absolute (1) calibrations: with a
// result, or with the search starting at `searchFrom`.
struct HeaderEnd {
    int result = ANTEX_SCAN_FAILED;  // -1: the search starts
    unsigned long long searchFrom = 0;
    unsigned long long searchEnd = kNowhere;  // the first line that ends that search
};

struct FileIndex {
    plat_FileIdentity identity{};
    // The file's bytes as the index read them, which later loads read from;
    // none with `kept` clear when the file is too large to keep. Held without
    // being cleared first: the read fills them.
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
    bool kept = false;
    HeaderEnd header[2];
    std::vector<SearchLine> lines;   // in file order
    std::vector<std::string> names;  // distinct lookup names
    // Which antenna each lookup name belongs to, for one state of the
    // RINEX-name index: the antenna name -> its search lines, in file order.
    uint64_t resolvedStamp = 0;
    std::unordered_map<std::string, std::vector<unsigned>> linesOf;
    // The satellite entries, indexed by the first satellite look-up.
    std::unique_ptr<CorrSatelliteIndex> satellites;
};

struct IndexStore {
    std::map<std::string, std::unique_ptr<FileIndex>, std::less<>> files;  // by path
    std::vector<std::string> order;                                        // oldest first
    unsigned long long keptBytes = 0;                                      // of every index
    // The satellite index asked for last, of a file the change watch follows,
    // with the store's change epoch when the file was found unchanged: while
    // the epoch stays, no change was reported and the file needs no comparison.
    std::string lastSatellitePath;
    CorrSatelliteIndex *lastSatellites = nullptr;
    uint64_t lastSatelliteEpoch = 0;
};

void ReleaseStore(void *store) { delete static_cast<IndexStore *>(store); }

// Made at the first use and kept in the library state's slot for the indexes
// of calibration files, which releases it with the phase table cache.
IndexStore &Store() {
    if (g_lib.calibrationIndexes == nullptr) {
        g_lib.calibrationIndexes = new IndexStore;
        g_lib.releaseCalibrationIndexes = ReleaseStore;
    }
    return *static_cast<IndexStore *>(g_lib.calibrationIndexes);
}

// A line the scan acts on in the header, other than the PCV type, ends it.
bool IsHeaderStop(int type) { return type != atxIdRefAnt && corr_AntexScanActsOn(type); }

// Reads the file through once. The header is followed line by line as the
// scan follows it, for both kinds of calibration; from the first accepted PCV
// type on, every line that the search would look at is noted.
class IndexBuilder {
public:
    explicit IndexBuilder(FileIndex &index) : index_(index) {}

    void Build(CalibrationStream &stream) {
        char buffer[ANTEX_LINE_SIZE];
        int length = 0;
        const char *line;
        unsigned long long at = stream.Position();
        while ((line = stream.ReadLineView(buffer, sizeof buffer, length)) != nullptr) {
            const unsigned long long lineAt = at;
            at = stream.Position();
            if (length == 0) continue;
            const bool inHeader = inHeader_[0] || inHeader_[1];
            if (searching_) NoteSearchLine(line, length, lineAt);
            if (inHeader) {
                HeaderLine(line, length, at);
            } else if (!searching_) {
                break;  // both header ends are known and no search starts
            }
        }
        for (int kind = 0; kind < 2; ++kind) {
            HeaderEnd &end = index_.header[kind];
            if (inHeader_[kind]) end.result = ANTEX_SCAN_FAILED;
            if (end.result >= 0) continue;
            for (const SearchLine &searchLine : index_.lines) {
                if (searchLine.offset >= end.searchFrom && searchLine.name < 0) {
                    end.searchEnd = searchLine.offset;
                    break;
                }
            }
        }
    }

private:
    // A header line, identified in full as the scan identifies it.
    void HeaderLine(const char *line, int length, unsigned long long next) {
        tAntexRecord ident;
        ident.SetLine(line, static_cast<unsigned>(length));
        const int type = ident.GetType();
        if (type == atxIdRefAnt) {
            tAtxRecRefAnt record;
            const bool read = record.SetLineFrom(ident);
            const int pcv = record.GetPcvType();
            for (int kind = 0; kind < 2; ++kind) {
                if (!inHeader_[kind]) continue;
                const bool accepted = (kind == 1 && pcv == tAtxRecRefAnt::kPcvAbsolute) ||
                                      (kind == 0 && pcv == tAtxRecRefAnt::kPcvRelative);
                HeaderEnd &end = index_.header[kind];
                if (accepted && read) {
                    inHeader_[kind] = false;
                    end.result = -1;
                    end.searchFrom = next;
                    searching_ = true;
                } else if (accepted) {
                    inHeader_[kind] = false;
                    end.result = ANTEX_SCAN_NOT_FOUND;  // accepted, and the scan ends there
                } else if (!read) {
                    inHeader_[kind] = false;
                    end.result = ANTEX_SCAN_FAILED;
                }
            }
        } else if (IsHeaderStop(type)) {
            for (int kind = 0; kind < 2; ++kind) {
                if (!inHeader_[kind]) continue;
                inHeader_[kind] = false;
                index_.header[kind].result = ANTEX_SCAN_FAILED;
            }
        }
    }

    // The lines the search looks at, known by their labels alone.
    void NoteSearchLine(const char *line, int length, unsigned long long lineAt) {
        if (corr_AntexLineHasLabel(line, length, kAntexEntryLabel)) {
            entryStart_ = lineAt;
        } else if (corr_AntexLineHasLabel(line, length, kAntexPcvTypeLabel)) {
            index_.lines.push_back({lineAt, lineAt, -1});
            entryStart_ = kNowhere;
        } else if (corr_AntexLineHasLabel(line, length, kAntexAntennaLabel)) {
            tAntexRecord ident;
            ident.SetLine(line, static_cast<unsigned>(length));
            tAtxRecAntenna record;
            int name = -1;
            if (record.SetLineFrom(ident)) {
                char lookup[RINEX_FORM_SIZE];
                db_AntexLookupName(record.GetAntennaType(), record.GetSerialNo(), lookup,
                                   sizeof lookup);
                name = NameNumber(lookup);
            }
            index_.lines.push_back({lineAt, entryStart_ != kNowhere ? entryStart_ : lineAt, name});
            entryStart_ = kNowhere;
        }
    }

    int NameNumber(const char *lookup) {
        auto found = numbers_.find(lookup);
        if (found != numbers_.end()) return found->second;
        const int number = static_cast<int>(index_.names.size());
        index_.names.emplace_back(lookup);
        numbers_.emplace(index_.names.back(), number);
        return number;
    }

    FileIndex &index_;
    bool inHeader_[2] = {true, true};
    bool searching_ = false;
    unsigned long long entryStart_ = kNowhere;
    std::unordered_map<std::string, int> numbers_;
};

// Maps every lookup name to its antenna through the RINEX-name index, once
// for each state of that index.
void Resolve(FileIndex &index) {
    const uint64_t stamp = ktab_Stamp(g_lib.rinexIndex);
    if (stamp != 0 && stamp == index.resolvedStamp) return;
    index.linesOf.clear();
    index.resolvedStamp = 0;
    std::vector<int> antennaOf(index.names.size(), -1);
    std::vector<std::string> antennas;
    for (size_t k = 0; k < index.names.size(); ++k) {
        char name[LIB_NAME_SIZE] = {};
        if (db_NameByRinexName(index.names[k].c_str(), name) != 0) continue;
        antennaOf[k] = static_cast<int>(antennas.size());
        antennas.emplace_back(name);
    }
    for (size_t i = 0; i < index.lines.size(); ++i) {
        const int name = index.lines[i].name;
        if (name < 0 || antennaOf[static_cast<size_t>(name)] < 0) continue;
        index.linesOf[antennas[static_cast<size_t>(antennaOf[static_cast<size_t>(name)])]]
            .push_back(static_cast<unsigned>(i));
    }
    index.resolvedStamp = stamp;
}

void Forget(const std::string &path) {
    IndexStore &store = Store();
    store.lastSatellites = nullptr;
    auto found = store.files.find(path);
    if (found != store.files.end()) store.keptBytes -= found->second->size;
    store.files.erase(path);
    store.order.erase(std::remove(store.order.begin(), store.order.end(), path), store.order.end());
}

// Reads the whole file, of `size` bytes by its identity, into the index's
// bytes. False, with none kept, when it cannot be read or does not have that
// size.
bool ReadWhole(FILE *file, unsigned long long size, FileIndex &index) {
    std::rewind(file);
    index.size = 0;
    index.bytes.reset(new char[static_cast<size_t>(size) + 1]);
    const size_t read =
        size == 0 ? 0 : std::fread(index.bytes.get(), 1, static_cast<size_t>(size), file);
    if (read != size || std::fgetc(file) != EOF || std::ferror(file)) {
        index.bytes.reset();
        return false;
    }
    index.size = static_cast<size_t>(size);
    return true;
}

// The index of the file at `path` for its present identity, built when there
// is none or the file has changed; null without an identity, and when the open
// file is no longer the one at `path` (replaced since it was opened).
FileIndex *IndexFor(FILE *file, const std::string &path) {
    plat_FileIdentity identity{};
    plat_FileIdentity opened{};
    if (plat_GetFileIdentity(path.c_str(), &identity) != 0 ||
        plat_GetOpenFileIdentity(file, &opened) != 0 || opened != identity) {
        Forget(path);
        return nullptr;
    }
    IndexStore &store = Store();
    auto found = store.files.find(path);
    if (found != store.files.end()) {
        if (found->second->identity == identity) return found->second.get();
        Forget(path);
    }
    auto index = std::make_unique<FileIndex>();
    index->identity = identity;
    if (identity.size <= kMaxKeptBytes) {
        while (!store.order.empty() && store.keptBytes + identity.size > kMaxKeptBytes)
            Forget(store.order.front());
        index->kept = ReadWhole(file, identity.size, *index);
    }
    if (index->kept) {
        CalibrationStream stream(index->bytes.get(), index->size, 0);
        IndexBuilder(*index).Build(stream);
    } else {
        index->bytes.reset();
        index->size = 0;
        std::rewind(file);
        CalibrationStream stream(file, 0);
        IndexBuilder(*index).Build(stream);
    }
    if (store.files.size() >= kMaxIndexedFiles && !store.order.empty()) Forget(store.order.front());
    FileIndex *built = index.get();
    store.keptBytes += index->size;
    store.files.emplace(path, std::move(index));
    store.order.push_back(path);
    return built;
}

// The scan through the index; -1 when the index does not fit the file (the
// entry is not where the index says).
int LoadThroughIndex(FILE *file, FileIndex &index, AntPhaseTable *table, CorrCalibration **blocks,
                     const char *antenna, bool absolute) {
    const HeaderEnd &end = index.header[absolute ? 1 : 0];
    if (end.result >= 0) {
        corr_ClearPhaseTable(table);
        return end.result;
    }
    Resolve(index);
    const SearchLine *taken = nullptr;
    size_t expected = 0;  // up to the next entry
    auto found = index.linesOf.find(antenna);
    if (found != index.linesOf.end()) {
        for (unsigned i : found->second) {
            const SearchLine &line = index.lines[i];
            if (line.offset < end.searchFrom) continue;
            if (line.offset < end.searchEnd) {
                taken = &line;
                if (i + 1 < index.lines.size())
                    expected = static_cast<size_t>(index.lines[i + 1].entryStart - line.entryStart);
            }
            break;
        }
    }
    if (taken == nullptr) {
        corr_ClearPhaseTable(table);
        return ANTEX_SCAN_NOT_FOUND;
    }
    unsigned long long foundAt = kNowhere;
    const int result = corr_ScanAntexEntry(
        index.kept ? nullptr : file, index.kept ? index.bytes.get() : nullptr, index.size,
        taken->entryStart, expected, table, blocks, antenna, absolute, &foundAt);
    if (foundAt != taken->offset) {
        if (blocks != nullptr) {
            corr_ReleaseCalibration(*blocks);
            *blocks = nullptr;
        }
        corr_DiscardPhaseTable(table);
        return -1;
    }
    return result;
}

}  // namespace

int corr_LoadAntexCalibration(FILE *file, const char *path, AntPhaseTable *table,
                              const char *antenna, bool absolute, CorrCalibration **blocks) {
    if (blocks != nullptr) *blocks = nullptr;
    if (file == nullptr || path == nullptr || table == nullptr || antenna == nullptr) {
        UT_TRACE();
        if (table != nullptr) corr_ClearPhaseTable(table);
        return ANTEX_SCAN_FAILED;
    }
    // Cleared before anything can throw, as the scan does.
    corr_ClearPhaseTable(table);
    const std::string key(path);
    FileIndex *index = nullptr;
    try {
        index = IndexFor(file, key);
    } catch (const std::bad_alloc &) {
        // Without memory for an index the file is scanned as a whole.
        Forget(key);
        index = nullptr;
    }
    if (index != nullptr) {
        const int result = LoadThroughIndex(file, *index, table, blocks, antenna, absolute);
        if (result >= 0) return result;
        Forget(key);  // the file changed without its identity changing
    }
    return corr_ScanAntexCalibration(file, table, antenna, absolute, blocks);
}

int corr_LoadKeptAntexCalibration(const char *path, AntPhaseTable *table, const char *antenna,
                                  bool absolute, CorrCalibration **blocks) {
    if (blocks != nullptr) *blocks = nullptr;
    if (path == nullptr || table == nullptr || antenna == nullptr ||
        g_lib.calibrationIndexes == nullptr)
        return -1;
    IndexStore &store = Store();
    auto found = store.files.find(path);
    if (found == store.files.end() || !found->second->kept) return -1;
    plat_FileIdentity identity{};
    if (plat_GetFileIdentity(path, &identity) != 0 || identity != found->second->identity)
        return -1;
    const int result = LoadThroughIndex(nullptr, *found->second, table, blocks, antenna, absolute);
    if (result == ANTEX_SCAN_LOADED) return result;
    if (blocks != nullptr) {
        corr_ReleaseCalibration(*blocks);
        *blocks = nullptr;
    }
    corr_DiscardPhaseTable(table);
    return -1;
}

CorrSatelliteIndex *corr_SatelliteIndexOf(const char *path,
                                          std::unique_ptr<CorrSatelliteIndex> &scratch) {
    scratch.reset();
    if (path == nullptr) return nullptr;
    // The epoch before the file is watched and compared: a change after the
    // comparison is reported later and moves it on.
    const uint64_t epoch = prof_ChangeEpoch();
    if (g_lib.calibrationIndexes != nullptr) {
        IndexStore &store = Store();
        if (store.lastSatellites != nullptr && store.lastSatelliteEpoch == epoch &&
            store.lastSatellitePath == path)
            return store.lastSatellites;
    }
    const bool watched = plat_WatchFile(path) == 0;
    const auto remember = [&](CorrSatelliteIndex *satellites) {
        IndexStore &store = Store();
        store.lastSatellites = watched ? satellites : nullptr;
        store.lastSatelliteEpoch = epoch;
        store.lastSatellitePath = path;
        return satellites;
    };
    // A file indexed already and unchanged needs no opening.
    if (g_lib.calibrationIndexes != nullptr) {
        IndexStore &store = Store();
        auto found = store.files.find(path);
        plat_FileIdentity identity{};
        if (found != store.files.end() && found->second->satellites != nullptr &&
            plat_GetFileIdentity(path, &identity) == 0 && identity == found->second->identity)
            return remember(found->second->satellites.get());
    }
    struct Closer {
        void operator()(FILE *file) const { std::fclose(file); }
    };
    std::unique_ptr<FILE, Closer> file(plat_OpenText(path, "r"));
    if (file == nullptr) return nullptr;
    const std::string key(path);
    FileIndex *index = nullptr;
    try {
        index = IndexFor(file.get(), key);
        if (index != nullptr && index->satellites == nullptr) {
            if (index->kept) {
                CalibrationStream stream(index->bytes.get(), index->size, 0);
                index->satellites = corr_IndexSatellites(stream, index->bytes.get(), index->size);
            } else {
                std::rewind(file.get());
                CalibrationStream stream(file.get(), 0);
                index->satellites = corr_IndexSatellites(stream);
            }
        }
    } catch (const std::bad_alloc &) {
        Forget(key);
        index = nullptr;
    }
    if (index != nullptr) return remember(index->satellites.get());
    // Without an index of its own the file is indexed for this look-up alone.
    std::rewind(file.get());
    CalibrationStream stream(file.get(), 0);
    scratch = corr_IndexSatellites(stream);
    return scratch.get();
}

void corr_DropAntexIndexes() { state_DropCalibrationIndexes(); }

int corr_AntexIndexCount() {
    const auto *store = static_cast<const IndexStore *>(g_lib.calibrationIndexes);
    return store == nullptr ? 0 : static_cast<int>(store->files.size());
}
