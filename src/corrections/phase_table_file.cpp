#include "corrections/phase_table_file.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "corrections/calibration_stream.h"
#include "corrections/phase_table.h"
#include "diagnostics/trace.h"
#include "util/text.h"

namespace {

enum {
    HEADER_LINE_SIZE = 200,  // room for 199 characters a line
    TOKEN_LIMIT = 10,        // characters of one grid value
    AZ_TEXT_LIMIT = 9,       // characters kept of an "AZ=" line
    END_OF_FILE_MARK = 26,
};

// Decimal conversion as atof does it, narrowed to a float without leaving the
// float range undefined.
float ToFloat(const char *text) {
    double value = std::atof(text);
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX)
        return value > 0 ? HUGE_VALF : -HUGE_VALF;
    return static_cast<float>(value);
}

// Integer conversion as atoi does it, kept in 16 bits.
int16_t ToInt16(const char *text) {
    errno = 0;
    long value = std::strtol(text, nullptr, 10);
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu));
}

// Splits `value` at runs of blanks and tabs into at most three tokens (in
// place). Returns the number of tokens found, up to three.
int SplitTokens(char *value, char *tokens[3]) {
    int count = 0;
    char *p = value;
    while (*p != '\0' && count < 3) {
        while (*p == ' ' || *p == '\t') ++p;
        if (*p == '\0') break;
        tokens[count++] = p;
        while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
        if (*p != '\0') *p++ = '\0';
    }
    return count;
}

struct HeaderState {
    bool error = false;
    bool offsetRead = false;
    bool elevationGiven = false;
    bool azimuthGiven = false;
};

bool ReadOffsets(char *value, float offset[3]) {
    if (ut_IsBlank(value)) return false;
    char *tokens[3] = {};
    if (SplitTokens(value, tokens) < 3) return false;
    for (int k = 0; k < 3; ++k) offset[k] = ToFloat(tokens[k]);
    return true;
}

bool ReadElevationRange(char *value, AntPhaseTable *table) {
    if (ut_IsBlank(value)) return false;
    char *tokens[3] = {};
    if (SplitTokens(value, tokens) < 3) return false;
    int16_t lowest = ToInt16(tokens[0]);
    int16_t highest = ToInt16(tokens[1]);
    int16_t step = ToInt16(tokens[2]);
    table->elevationMin = lowest;
    table->elevationMax = highest;
    table->elevationStep = step;
    if (lowest > highest || step <= 0) return false;
    if (lowest < -180 || highest > 180) return false;
    if (lowest % step != 0 || highest % step != 0) return false;
    return true;
}

// Handles one header setting. Returns true when the header ends with it.
bool HandleSetting(const char *key, char *value, AntPhaseTable *table, HeaderState &state) {
    if (ut_CompareNoCase(key, "L1NominalOffset") == 0) {
        if (!ReadOffsets(value, table->l1NominalOffset)) state.error = true;
        state.offsetRead = true;
    } else if (ut_CompareNoCase(key, "L2NominalOffset") == 0) {
        if (!ReadOffsets(value, table->l2NominalOffset)) state.error = true;
        table->hasL2 = 1;
        state.offsetRead = true;
    } else if (ut_CompareNoCase(key, "ElevationRange") == 0) {
        if (!ReadElevationRange(value, table)) state.error = true;
        state.elevationGiven = true;
    } else if (ut_CompareNoCase(key, "AzimuthStep") == 0) {
        if (ut_IsBlank(value)) {
            state.error = true;
        } else {
            table->azimuthStep = ToInt16(value);
            if (table->azimuthStep < 0) state.error = true;
        }
        state.azimuthGiven = true;
    } else if (ut_CompareNoCase(key, "AZ") == 0) {
        if (ut_IsBlank(value) || ToInt16(value) != 0) state.error = true;
        return true;
    } else {
        state.error = true;
    }
    return false;
}

// Reads header lines up to the end of the file, an end-of-file mark, the "AZ"
// line or the first error.
void ReadHeader(CalibrationStream &file, AntPhaseTable *table, HeaderState &state) {
    char line[HEADER_LINE_SIZE];
    while (!state.error && file.ReadLine(line, sizeof line) >= 0) {
        if (ut_IsBlank(line)) continue;
        if (static_cast<unsigned char>(line[0]) == END_OF_FILE_MARK) return;
        const char *start = line;
        while (*start != '\0' && ut_IsSpace(*start)) ++start;
        if (*start == ';') continue;
        char *equals = std::strchr(line, '=');
        if (equals == nullptr) {
            state.error = true;
            return;
        }
        *equals = '\0';
        char *value = equals + 1;
        char *comment = std::strchr(value, ';');
        if (comment != nullptr) *comment = '\0';
        char *key = ut_Trim(line);
        value = ut_Trim(value);
        if (HandleSetting(key, value, table, state)) return;
    }
}

// The character reader of the data section: the end of the file and the
// character 255 both read as EOF.
int ReadDataChar(CalibrationStream &file) {
    int c = file.ReadChar();
    return c == 255 ? EOF : c;
}

struct DataReader {
    CalibrationStream &file;
    AntPhaseTable *table;
    int rows;
    int columns;
    float *grid[2];
    int gridCount;
    int g = 0;        // grid being filled: 0 L1, 1 L2
    int i = 0;        // values already in that grid for the current block
    int j = 0;        // block number, the grid column
    int azimuth = 0;  // azimuth of the current block
    char token[TOKEN_LIMIT + 1] = {};
    int tokenLength = 0;

    // Stores the pending token, if any. False on an overflowing block.
    bool StoreToken() {
        if (tokenLength == 0) return true;
        if (i >= rows) {
            if (g + 1 >= gridCount) return false;
            ++g;
            i = 0;
        }
        if (j < 0 || j >= columns) return false;
        token[tokenLength] = '\0';
        float value = ToFloat(token);
        const size_t rowStart = static_cast<size_t>(i) * static_cast<size_t>(columns);
        grid[g][rowStart + static_cast<size_t>(j)] = value;
        if (columns > 1 && azimuth == 0)
            grid[g][rowStart + static_cast<size_t>(columns - 1)] = value;
        tokenLength = 0;
        ++i;
        return true;
    }

    // Handles an "AZ=" line whose first letter has been read. Sets `ended` when
    // the reading stops here. False on an error.
    bool StartBlock(int first, bool &ended) {
        char text[AZ_TEXT_LIMIT + 1];
        int length = 0;
        text[length++] = static_cast<char>(first);
        for (;;) {
            int c = ReadDataChar(file);
            if (c == EOF) return false;
            if (c == '\n') break;
            if (ut_IsSpace(c)) continue;
            if (length < AZ_TEXT_LIMIT) text[length++] = static_cast<char>(c);
        }
        text[length] = '\0';
        if (ut_CompareNoCaseN(text, "AZ=", 3) != 0 || length < 3) return false;
        if (table->azimuthStep == 0) {
            ended = true;
            return true;
        }
        int value = 0;
        for (const char *p = text + 3; *p != '\0'; ++p) {
            if (*p < '0' || *p > '9') return false;
            value = value * 10 + (*p - '0');
        }
        if (value > azimuth + table->azimuthStep) return false;
        ++j;
        if (j >= columns - 1) return false;
        if (i != rows) return false;
        azimuth = value;
        g = 0;
        i = 0;
        tokenLength = 0;
        return true;
    }

    bool Run() {
        for (;;) {
            int c = ReadDataChar(file);
            if (c == EOF || ut_IsSpace(c)) {
                if (!StoreToken()) return false;
                if (c == EOF) break;
            } else if (c == '.' || (c >= '0' && c <= '9')) {
                if (tokenLength >= TOKEN_LIMIT) return false;
                token[tokenLength++] = static_cast<char>(c);
            } else if (c == '-') {
                if (tokenLength != 0) return false;
                token[tokenLength++] = '-';
            } else if (c == 'A' || c == 'a') {
                if (tokenLength != 0) return false;
                bool ended = false;
                if (!StartBlock(c, ended)) return false;
                if (ended) break;
            } else if (c == ';') {
                // The comment runs to the end of its line, which separates
                // values like any other line end.
                do {
                    c = ReadDataChar(file);
                } while (c != '\n' && c != EOF);
                if (!StoreToken()) return false;
                if (c == EOF) break;
            } else {
                return false;
            }
        }
        if (table->azimuthStep > 0 && azimuth != 360 - table->azimuthStep) return false;
        return true;
    }
};

// The L1 grid, and the L2 grid when the table has L2, of `cells` values each.
bool AllocateGrids(AntPhaseTable *table, size_t cells) {
    table->l1Grid = corr_AllocatePhaseGrid(cells);
    if (table->l1Grid == nullptr) {
        UT_TRACE();
        return false;
    }
    if (table->hasL2 != 0) {
        table->l2Grid = corr_AllocatePhaseGrid(cells);
        if (table->l2Grid == nullptr) {
            UT_TRACE();
            return false;
        }
    }
    return true;
}

bool ReadTable(FILE *input, AntPhaseTable *table) {
    CalibrationStream file(input);
    table->hasL2 = 0;
    HeaderState state;
    ReadHeader(file, table, state);
    if (table->hasL2 == 0) {
        for (float &v : table->l2NominalOffset) v = 0.0f;
    }
    if (state.error || !state.offsetRead) return false;

    if (!state.elevationGiven && !state.azimuthGiven) {
        table->elevationMin = table->elevationMax = 0;
        table->elevationStep = table->azimuthStep = 0;
        return AllocateGrids(table, 1);
    }
    if (!state.elevationGiven || !state.azimuthGiven) return false;

    // The header has been checked: the elevation step is positive and the
    // range not empty.
    int rows = corr_PhaseTableRows(*table);
    int columns = corr_PhaseTableColumns(*table);
    if (!AllocateGrids(table, static_cast<size_t>(rows) * static_cast<size_t>(columns)))
        return false;
    DataReader reader{
        file, table, rows, columns, {table->l1Grid, table->l2Grid}, table->hasL2 != 0 ? 2 : 1};
    return reader.Run();
}

}  // namespace

int corr_ReadPhaseTableFile(FILE *file, AntPhaseTable *table) {
    if (file == nullptr || table == nullptr) {
        UT_TRACE();
        return -1;
    }
    if (!ReadTable(file, table)) {
        corr_DiscardPhaseTable(table);
        return -1;
    }
    return 0;
}
