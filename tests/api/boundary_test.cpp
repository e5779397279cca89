// The C boundary of every exported function, against what the header states:
// a null for each pointer argument gives ANT_E_ARGUMENT with a trace line that
// names the function's file; an uninitialised library gives ANT_E_STATE (or
// the value the header names); and the pointers are checked before the state,
// except where the header says the state comes first.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "database/catalogue_fixture.h"
#include "diagnostics/log.h"
#include "gnssant.h"

namespace {

// Holds the exported C functions to one contract with a table of ready-made calls. Exports builds
// a row for each function: calls with one pointer null, a call with its pointers given, and the
// status expected while the library is uninitialised. The fixture starts every test uninitialised
// with a fresh trace file, and Traced cuts out what a single call wrote to it. The tests run
// through the table with and without a database, and the last one compares it with the header
// text, so a new export needs a row here or a place among the exemptions.
struct Export {
    // Must be spelled exactly as in the header, since the coverage test compares it with the names
    // it finds there.
    const char *name;
    const char *source;                          // the file that defines it
    // Holds only the pointers that must not be null. ant_GetNextAntennaEntry accepts a null group
    // name, for example, so its row has calls for the cursor and the entry but none for the group.
    // The list is empty for a function that takes no such pointer, and the loops over it then do
    // nothing.
    std::vector<std::function<int()>> withNull;  // each pointer argument null in turn
    // The arguments must pass the pointer checks, so that the status comes from the state of the
    // library. The names in them need not exist in a database, because these calls are made only
    // while the library is uninitialised.
    std::function<int()> withPointers;           // every pointer given; null: no state check
    // ANT_E_STATE for functions that need the database; ANT_OK for those that work without one,
    // such as ant_Correct or ant_GetCarrierFrequency; and a plain 0 or 1 for the functions that
    // answer a yes-or-no question.
    int uninitialised;                           // what withPointers gives uninitialised
    // Changes what a null pointer gives on an uninitialised library: ANT_E_STATE without a trace
    // line instead of ANT_E_ARGUMENT with one. In the table only ant_VerifyAntennaPhaseModelByCode
    // sets it.
    bool stateFirst;                             // the state is checked before the pointers
};

// Shared target for every function that hands out text, from names and attributes to the model and
// the satellite file. The tests look at the status alone and never at what is left in here.
char g_text[400];
// This and the variables below sit at namespace scope so that the captureless lambdas of the table
// can use them. They start out as zero, which makes the cursor begin at 0.
uint16_t g_cursor;
AntNextEntry g_entry;
// Not only a target: ant_Correct and ant_Uncorrect read it as input and are expected to return
// ANT_OK, so the zeroed method has to stay one they accept.
AntMethod g_method;
AntPhaseTable g_table;
AntAttributeInfo g_info;
AntFrequencyTable g_frequency;
AntRinexMatch g_match;
AntSatelliteInfo g_satellite;
// g_number receives single results and also serves as the output array of the calls for several
// directions, which is enough because these ask for one direction. g_neu has room for the three
// components of an offset.
double g_number, g_neu[3];
int32_t g_count;
// Passed for both direction arrays of a call. Its length must not be less than the count in those
// calls, which is 1; a larger count would read past the end and also write past g_number.
const double g_directions[1] = {10.0};
// ant_MapTypeAlias takes the addresses of both, so they need to be variables even though their
// values are not checked.
int16_t g_type, g_dcid;

// Builds the table anew for every test. The lambdas capture nothing and refer only to globals and
// literals, so the rows can be returned and copied freely. When an export is added, give its row
// one call for each pointer that must not be null, with all other arguments filled in, so that the
// null is the only thing wrong.
std::vector<Export> Exports() {
    // These paths are used twice: they must equal the file name in the trace line, and they are
    // appended to the source folder when the coverage test opens the file. Moving a function to
    // another source file therefore means changing its row.
    const char *lifecycle = "src/api/lifecycle.cpp";
    const char *enumeration = "src/api/enumeration.cpp";
    const char *attributes = "src/api/attributes.cpp";
    const char *lookups = "src/api/lookups.cpp";
    const char *editing = "src/api/editing.cpp";
    const char *information = "src/api/database_info.cpp";
    const char *heights = "src/api/heights.cpp";
    const char *tables = "src/api/phase_tables.cpp";
    const char *corrections = "src/api/corrections.cpp";
    const char *extensions = "src/api/extensions.cpp";
    const char *frequencies = "src/api/frequencies.cpp";
    const char *operations = "src/api/edit_operation.cpp";
    const char *rinexLookup = "src/api/rinex_lookup.cpp";
    const char *satellites = "src/api/satellites.cpp";
    // Short form that keeps the rows readable; it is the expected result of every function that
    // cannot work without a loaded database.
    const int S = ANT_E_STATE;
    return {
        {"ant_IsInitialized", lifecycle, {}, [] { return ant_IsInitialized(); }, 0, false},
        {"ant_IsCustomINIEnabled",
         lifecycle,
         {},
         [] { return ant_IsCustomINIEnabled(); },
         1,
         false},
        {"ant_GetNextAntennaGroup",
         enumeration,
         {[] { return ant_GetNextAntennaGroup(nullptr, g_text); },
          [] { return ant_GetNextAntennaGroup(&g_cursor, nullptr); }},
         [] { return ant_GetNextAntennaGroup(&g_cursor, g_text); },
         S,
         false},
        {"ant_GetNextAntennaEntry",
         enumeration,
         {[] { return ant_GetNextAntennaEntry("G", nullptr, &g_entry); },
          [] { return ant_GetNextAntennaEntry(nullptr, &g_cursor, nullptr); }},
         [] { return ant_GetNextAntennaEntry(nullptr, &g_cursor, &g_entry); },
         S,
         false},
        {"ant_GetAntennaAttribute",
         attributes,
         {[] { return ant_GetAntennaAttribute(nullptr, 1, g_text); },
          [] { return ant_GetAntennaAttribute("A", 1, nullptr); }},
         [] { return ant_GetAntennaAttribute("A", 1, g_text); },
         S,
         false},
        {"ant_GetGroupAttribute",
         attributes,
         {[] { return ant_GetGroupAttribute(nullptr, 0, g_text); },
          [] { return ant_GetGroupAttribute("G", 0, nullptr); }},
         [] { return ant_GetGroupAttribute("G", 0, g_text); },
         S,
         false},
        {"ant_SetAntennaAttribute",
         attributes,
         {[] { return ant_SetAntennaAttribute(nullptr, 2, "M"); },
          [] { return ant_SetAntennaAttribute("A", 2, nullptr); }},
         [] { return ant_SetAntennaAttribute("A", 2, "M"); },
         S,
         false},
        {"ant_GetNameByType",
         lookups,
         {[] { return ant_GetNameByType(1, nullptr); }},
         [] { return ant_GetNameByType(1, g_text); },
         S,
         false},
        {"ant_GetTypeByCode",
         lookups,
         {[] { return ant_GetTypeByCode(nullptr); }},
         [] { return ant_GetTypeByCode("AB"); },
         S,
         false},
        {"ant_MapTypeAlias",
         lookups,
         {[] { return ant_MapTypeAlias(nullptr, &g_dcid, 1); },
          [] { return ant_MapTypeAlias(&g_type, nullptr, 1); }},
         [] { return ant_MapTypeAlias(&g_type, &g_dcid, 1); },
         S,
         false},
        {"ant_GetDescriptor",
         lookups,
         {[] { return ant_GetDescriptor("G", 0, nullptr); }},
         [] { return ant_GetDescriptor("G", 0, &g_entry); },
         S,
         false},
        {"ant_GetAntennaByRinexName",
         lookups,
         {[] { return ant_GetAntennaByRinexName(nullptr, g_text); },
          [] { return ant_GetAntennaByRinexName("R", nullptr); }},
         [] { return ant_GetAntennaByRinexName("R", g_text); },
         S,
         false},
        {"ant_GetCodeByRinexName",
         lookups,
         {[] { return ant_GetCodeByRinexName(nullptr, g_text); },
          [] { return ant_GetCodeByRinexName("R", nullptr); }},
         [] { return ant_GetCodeByRinexName("R", g_text); },
         S,
         false},
        {"ant_CreateAntennaGroup",
         editing,
         {[] { return ant_CreateAntennaGroup(nullptr); }},
         [] { return ant_CreateAntennaGroup("G"); },
         S,
         false},
        {"ant_DeleteAntennaGroup",
         editing,
         {[] { return ant_DeleteAntennaGroup(nullptr); }},
         [] { return ant_DeleteAntennaGroup("G"); },
         S,
         false},
        {"ant_CreateAntenna",
         editing,
         {[] { return ant_CreateAntenna(nullptr); }},
         [] { return ant_CreateAntenna("A"); },
         S,
         false},
        {"ant_DeleteAntenna",
         editing,
         {[] { return ant_DeleteAntenna(nullptr); }},
         [] { return ant_DeleteAntenna("A"); },
         S,
         false},
        {"ant_UpdateGroupEntry",
         editing,
         {[] { return ant_UpdateGroupEntry(nullptr, &g_entry); },
          [] { return ant_UpdateGroupEntry("G", nullptr); }},
         [] {
             // A local entry is filled here because the function takes it as input, whereas
             // g_entry is what the enumeration calls are given to write to. The braces zero all
             // members that are not set below.
             AntNextEntry entry{};
             std::snprintf(entry.name, sizeof entry.name, "A");
             entry.defaultMethod = -1;
             // The loop follows the size of the array, so it still covers every slot if the number
             // of methods changes.
             for (int32_t &slot : entry.methods) slot = -1;
             return ant_UpdateGroupEntry("G", &entry);
         },
         S,
         false},
        {"ant_RemoveAntennaFromGroup",
         editing,
         {[] { return ant_RemoveAntennaFromGroup(nullptr, "A"); },
          [] { return ant_RemoveAntennaFromGroup("G", nullptr); }},
         [] { return ant_RemoveAntennaFromGroup("G", "A"); },
         S,
         false},
        {"ant_CreateMethod",
         editing,
         {[] { return ant_CreateMethod(nullptr, &g_method); },
          [] { return ant_CreateMethod("A", nullptr); }},
         [] { return ant_CreateMethod("A", &g_method); },
         S,
         false},
        {"ant_SetAntennaMethod",
         editing,
         {[] { return ant_SetAntennaMethod(nullptr, 0, &g_method); },
          [] { return ant_SetAntennaMethod("A", 0, nullptr); }},
         [] { return ant_SetAntennaMethod("A", 0, &g_method); },
         S,
         false},
        {"ant_DeleteMethod",
         editing,
         {[] { return ant_DeleteMethod(nullptr, 0); }},
         [] { return ant_DeleteMethod("A", 0); },
         S,
         false},
        {"ant_CheckMethod",
         editing,
         {[] { return ant_CheckMethod(nullptr, 0); }},
         [] { return ant_CheckMethod("A", 0); },
         S,
         false},
        {"ant_GetFileAttribute",
         information,
         {[] { return ant_GetFileAttribute(0, nullptr); }},
         [] { return ant_GetFileAttribute(0, g_text); },
         S,
         false},
        {"ant_DatabaseReadOnly", information, {}, [] { return ant_DatabaseReadOnly(); }, 1, false},
        {"ant_GetAntennaMethod",
         heights,
         {[] { return ant_GetAntennaMethod(nullptr, 0, &g_method); },
          [] { return ant_GetAntennaMethod("A", 0, nullptr); }},
         [] { return ant_GetAntennaMethod("A", 0, &g_method); },
         S,
         false},
        {"ant_CorrectAntHeightByName",
         heights,
         {[] { return ant_CorrectAntHeightByName(1.0, nullptr, "A", 0); },
          [] { return ant_CorrectAntHeightByName(1.0, &g_number, nullptr, 0); }},
         [] { return ant_CorrectAntHeightByName(1.0, &g_number, "A", 0); },
         S,
         false},
        {"ant_CorrectAntHeightByType",
         heights,
         {[] { return ant_CorrectAntHeightByType(1.0, nullptr, 1, 0); }},
         [] { return ant_CorrectAntHeightByType(1.0, &g_number, 1, 0); },
         S,
         false},
        {"ant_CorrectAntHeightByCode",
         heights,
         {[] { return ant_CorrectAntHeightByCode(1.0, nullptr, "AB", 0); },
          [] { return ant_CorrectAntHeightByCode(1.0, &g_number, nullptr, 0); }},
         [] { return ant_CorrectAntHeightByCode(1.0, &g_number, "AB", 0); },
         S,
         false},
        {"ant_Correct",
         heights,
         {[] { return ant_Correct(1.0, nullptr, &g_method); },
          [] { return ant_Correct(1.0, &g_number, nullptr); }},
         [] { return ant_Correct(1.0, &g_number, &g_method); },
         ANT_OK,
         false},
        {"ant_Uncorrect",
         heights,
         {[] { return ant_Uncorrect(1.0, nullptr, &g_method); },
          [] { return ant_Uncorrect(1.0, &g_number, nullptr); }},
         [] { return ant_Uncorrect(1.0, &g_number, &g_method); },
         ANT_OK,
         false},
        {"ant_ReadPhaseTable",
         tables,
         {[] { return ant_ReadPhaseTable(nullptr, &g_table); },
          [] { return ant_ReadPhaseTable("A", nullptr); }},
         [] { return ant_ReadPhaseTable("A", &g_table); },
         S,
         false},
        {"ant_CheckAntennaPhaseTable",
         tables,
         {[] { return ant_CheckAntennaPhaseTable(nullptr); }},
         [] { return ant_CheckAntennaPhaseTable("A"); },
         S,
         false},
        {"ant_CheckAntennaPhaseTableByType",
         tables,
         {},
         [] { return ant_CheckAntennaPhaseTableByType(1); },
         S,
         false},
        {"ant_SetAntennaModel",
         tables,
         {[] { return ant_SetAntennaModel(nullptr); }},
         [] { return ant_SetAntennaModel("IFE"); },
         S,
         false},
        {"ant_GetAntennaModel",
         tables,
         {[] { return ant_GetAntennaModel(nullptr); }},
         [] { return ant_GetAntennaModel(g_text); },
         S,
         false},
        {"ant_VerifyAntennaPhaseModelByName",
         tables,
         {[] { return ant_VerifyAntennaPhaseModelByName(nullptr); }},
         [] { return ant_VerifyAntennaPhaseModelByName("A"); },
         S,
         false},
        {"ant_VerifyAntennaPhaseModelByType",
         tables,
         {},
         [] { return ant_VerifyAntennaPhaseModelByType(1); },
         S,
         false},
        {"ant_VerifyAntennaPhaseModelByCode",
         tables,
         {[] { return ant_VerifyAntennaPhaseModelByCode(nullptr); }},
         [] { return ant_VerifyAntennaPhaseModelByCode("AB"); },
         S,
         true},
        {"ant_VerifyAntennaPhaseModelByRINEXName",
         tables,
         {[] { return ant_VerifyAntennaPhaseModelByRINEXName(nullptr); }},
         [] { return ant_VerifyAntennaPhaseModelByRINEXName("R"); },
         S,
         false},
        {"ant_GetPhaseNominalNEUOffsetByName",
         corrections,
         {[] { return ant_GetPhaseNominalNEUOffsetByName(nullptr, "A", 1); },
          [] { return ant_GetPhaseNominalNEUOffsetByName(g_neu, nullptr, 1); }},
         [] { return ant_GetPhaseNominalNEUOffsetByName(g_neu, "A", 1); },
         S,
         false},
        {"ant_GetPhaseNominalNEUOffsetByType",
         corrections,
         {[] { return ant_GetPhaseNominalNEUOffsetByType(nullptr, 1, 1); }},
         [] { return ant_GetPhaseNominalNEUOffsetByType(g_neu, 1, 1); },
         S,
         false},
        {"ant_GetPhaseNominalNEUOffsetByCode",
         corrections,
         {[] { return ant_GetPhaseNominalNEUOffsetByCode(nullptr, "AB", 1); },
          [] { return ant_GetPhaseNominalNEUOffsetByCode(g_neu, nullptr, 1); }},
         [] { return ant_GetPhaseNominalNEUOffsetByCode(g_neu, "AB", 1); },
         S,
         false},
        {"ant_GetPhaseCorrectionByName",
         corrections,
         {[] { return ant_GetPhaseCorrectionByName(nullptr, 10, 0, "A", 1); },
          [] { return ant_GetPhaseCorrectionByName(&g_number, 10, 0, nullptr, 1); }},
         [] { return ant_GetPhaseCorrectionByName(&g_number, 10, 0, "A", 1); },
         S,
         false},
        {"ant_GetPhaseCorrectionByType",
         corrections,
         {[] { return ant_GetPhaseCorrectionByType(nullptr, 10, 0, 1, 1); }},
         [] { return ant_GetPhaseCorrectionByType(&g_number, 10, 0, 1, 1); },
         S,
         false},
        {"ant_GetPhaseCorrectionByCode",
         corrections,
         {[] { return ant_GetPhaseCorrectionByCode(nullptr, 10, 0, "AB", 1); },
          [] { return ant_GetPhaseCorrectionByCode(&g_number, 10, 0, nullptr, 1); }},
         [] { return ant_GetPhaseCorrectionByCode(&g_number, 10, 0, "AB", 1); },
         S,
         false},
        {"ant_GetAttributeInfo",
         extensions,
         {[] { return ant_GetAttributeInfo(1, nullptr); }},
         [] { return ant_GetAttributeInfo(1, &g_info); },
         ANT_OK,
         false},
        {"ant_GetCalibratedFrequencies",
         frequencies,
         {[] { return ant_GetCalibratedFrequencies(nullptr, g_text, &g_count); },
          [] { return ant_GetCalibratedFrequencies("A", nullptr, &g_count); },
          [] { return ant_GetCalibratedFrequencies("A", g_text, nullptr); }},
         [] { return ant_GetCalibratedFrequencies("A", g_text, &g_count); },
         S,
         false},
        {"ant_ReadFrequencyTable",
         frequencies,
         {[] { return ant_ReadFrequencyTable(nullptr, "G01", &g_frequency); },
          [] { return ant_ReadFrequencyTable("A", nullptr, &g_frequency); },
          [] { return ant_ReadFrequencyTable("A", "G01", nullptr); }},
         [] { return ant_ReadFrequencyTable("A", "G01", &g_frequency); },
         S,
         false},
        {"ant_GetCarrierFrequency",
         frequencies,
         {[] { return ant_GetCarrierFrequency(nullptr, &g_number); },
          [] { return ant_GetCarrierFrequency("G01", nullptr); }},
         [] { return ant_GetCarrierFrequency("G01", &g_number); },
         ANT_OK,
         false},
        {"ant_GetFrequencyOffsetByName",
         frequencies,
         {[] { return ant_GetFrequencyOffsetByName(nullptr, "A", "G01"); },
          [] { return ant_GetFrequencyOffsetByName(g_neu, nullptr, "G01"); },
          [] { return ant_GetFrequencyOffsetByName(g_neu, "A", nullptr); }},
         [] { return ant_GetFrequencyOffsetByName(g_neu, "A", "G01"); },
         S,
         false},
        {"ant_GetFrequencyOffsetByType",
         frequencies,
         {[] { return ant_GetFrequencyOffsetByType(nullptr, 1, "G01"); },
          [] { return ant_GetFrequencyOffsetByType(g_neu, 1, nullptr); }},
         [] { return ant_GetFrequencyOffsetByType(g_neu, 1, "G01"); },
         S,
         false},
        {"ant_GetFrequencyOffsetByCode",
         frequencies,
         {[] { return ant_GetFrequencyOffsetByCode(nullptr, "AB", "G01"); },
          [] { return ant_GetFrequencyOffsetByCode(g_neu, nullptr, "G01"); },
          [] { return ant_GetFrequencyOffsetByCode(g_neu, "AB", nullptr); }},
         [] { return ant_GetFrequencyOffsetByCode(g_neu, "AB", "G01"); },
         S,
         false},
        {"ant_GetFrequencyVariationByName",
         frequencies,
         {[] { return ant_GetFrequencyVariationByName(nullptr, 10, 0, "A", "G01"); },
          [] { return ant_GetFrequencyVariationByName(&g_number, 10, 0, nullptr, "G01"); },
          [] { return ant_GetFrequencyVariationByName(&g_number, 10, 0, "A", nullptr); }},
         [] { return ant_GetFrequencyVariationByName(&g_number, 10, 0, "A", "G01"); },
         S,
         false},
        {"ant_GetFrequencyVariationByType",
         frequencies,
         {[] { return ant_GetFrequencyVariationByType(nullptr, 10, 0, 1, "G01"); },
          [] { return ant_GetFrequencyVariationByType(&g_number, 10, 0, 1, nullptr); }},
         [] { return ant_GetFrequencyVariationByType(&g_number, 10, 0, 1, "G01"); },
         S,
         false},
        {"ant_GetFrequencyVariationByCode",
         frequencies,
         {[] { return ant_GetFrequencyVariationByCode(nullptr, 10, 0, "AB", "G01"); },
          [] { return ant_GetFrequencyVariationByCode(&g_number, 10, 0, nullptr, "G01"); },
          [] { return ant_GetFrequencyVariationByCode(&g_number, 10, 0, "AB", nullptr); }},
         [] { return ant_GetFrequencyVariationByCode(&g_number, 10, 0, "AB", "G01"); },
         S,
         false},
        {"ant_GetLineOfSightCorrectionByName",
         frequencies,
         {[] { return ant_GetLineOfSightCorrectionByName(nullptr, 10, 0, "A", "G01"); },
          [] { return ant_GetLineOfSightCorrectionByName(&g_number, 10, 0, nullptr, "G01"); },
          [] { return ant_GetLineOfSightCorrectionByName(&g_number, 10, 0, "A", nullptr); }},
         [] { return ant_GetLineOfSightCorrectionByName(&g_number, 10, 0, "A", "G01"); },
         S,
         false},
        {"ant_GetLineOfSightCorrectionByType",
         frequencies,
         {[] { return ant_GetLineOfSightCorrectionByType(nullptr, 10, 0, 1, "G01"); },
          [] { return ant_GetLineOfSightCorrectionByType(&g_number, 10, 0, 1, nullptr); }},
         [] { return ant_GetLineOfSightCorrectionByType(&g_number, 10, 0, 1, "G01"); },
         S,
         false},
        {"ant_GetLineOfSightCorrectionByCode",
         frequencies,
         {[] { return ant_GetLineOfSightCorrectionByCode(nullptr, 10, 0, "AB", "G01"); },
          [] { return ant_GetLineOfSightCorrectionByCode(&g_number, 10, 0, nullptr, "G01"); },
          [] { return ant_GetLineOfSightCorrectionByCode(&g_number, 10, 0, "AB", nullptr); }},
         [] { return ant_GetLineOfSightCorrectionByCode(&g_number, 10, 0, "AB", "G01"); },
         S,
         false},
        {"ant_GetFrequencyVariationsByName",
         frequencies,
         {[] {
              // The calls for several directions take an output array, two direction arrays, a
              // count, the antenna and the frequency. That makes five pointers and so five calls
              // in the ByName and ByCode rows, each with another one null. The count is 1
              // throughout: with a count of 0 a function could return before it looks at its
              // arrays.
              return ant_GetFrequencyVariationsByName(nullptr, g_directions, g_directions, 1, "A",
                                                      "G01");
          },
          [] {
              // The first direction array is null while the second is valid, so a check that
              // covers only one of the two is noticed.
              return ant_GetFrequencyVariationsByName(&g_number, nullptr, g_directions, 1, "A",
                                                      "G01");
          },
          [] {
              // The second direction array is required here, unlike in ant_GetSatelliteVariations,
              // whose second array may be null.
              return ant_GetFrequencyVariationsByName(&g_number, g_directions, nullptr, 1, "A",
                                                      "G01");
          },
          [] {
              return ant_GetFrequencyVariationsByName(&g_number, g_directions, g_directions, 1,
                                                      nullptr, "G01");
          },
          [] {
              // The frequency name is the last argument and the last null tried; everything before
              // it is valid, so a check that stops early would miss it.
              return ant_GetFrequencyVariationsByName(&g_number, g_directions, g_directions, 1, "A",
                                                      nullptr);
          }},
         [] {
             // The complete call uses the same arguments as the ones above with nothing null,
             // which leaves the missing database as the only reason to fail.
             return ant_GetFrequencyVariationsByName(&g_number, g_directions, g_directions, 1, "A",
                                                     "G01");
         },
         S,
         false},
        {"ant_GetFrequencyVariationsByType",
         frequencies,
         {[] {
              // The antenna is given by its type number here, so one pointer fewer can be null and
              // the row has four calls instead of five. The two 1s are the count and then the
              // type.
              return ant_GetFrequencyVariationsByType(nullptr, g_directions, g_directions, 1, 1,
                                                      "G01");
          },
          [] {
              return ant_GetFrequencyVariationsByType(&g_number, nullptr, g_directions, 1, 1,
                                                      "G01");
          },
          [] {
              return ant_GetFrequencyVariationsByType(&g_number, g_directions, nullptr, 1, 1,
                                                      "G01");
          },
          [] {
              // The null frequency follows directly on the type number, and the compiler would not
              // object to a swapped count and type, as both are integers.
              return ant_GetFrequencyVariationsByType(&g_number, g_directions, g_directions, 1, 1,
                                                      nullptr);
          }},
         [] {
             return ant_GetFrequencyVariationsByType(&g_number, g_directions, g_directions, 1, 1,
                                                     "G01");
         },
         S,
         false},
        {"ant_GetFrequencyVariationsByCode",
         frequencies,
         {[] {
              // By code the antenna is a string again, so its null returns to the list and the row
              // has five calls.
              return ant_GetFrequencyVariationsByCode(nullptr, g_directions, g_directions, 1, "AB",
                                                      "G01");
          },
          [] {
              return ant_GetFrequencyVariationsByCode(&g_number, nullptr, g_directions, 1, "AB",
                                                      "G01");
          },
          [] {
              return ant_GetFrequencyVariationsByCode(&g_number, g_directions, nullptr, 1, "AB",
                                                      "G01");
          },
          [] {
              // Null in the place of the code, which must be rejected as an argument before any
              // search for the code begins.
              return ant_GetFrequencyVariationsByCode(&g_number, g_directions, g_directions, 1,
                                                      nullptr, "G01");
          },
          [] {
              return ant_GetFrequencyVariationsByCode(&g_number, g_directions, g_directions, 1,
                                                      "AB", nullptr);
          }},
         [] {
             return ant_GetFrequencyVariationsByCode(&g_number, g_directions, g_directions, 1, "AB",
                                                     "G01");
         },
         S,
         false},
        {"ant_GetLineOfSightCorrectionsByName",
         frequencies,
         {[] {
              // The line-of-sight functions take the same arguments in the same order as the
              // variation functions above, yet they are exports of their own with checks of their
              // own, so each pointer is tried again.
              return ant_GetLineOfSightCorrectionsByName(nullptr, g_directions, g_directions, 1,
                                                         "A", "G01");
          },
          [] {
              return ant_GetLineOfSightCorrectionsByName(&g_number, nullptr, g_directions, 1, "A",
                                                         "G01");
          },
          [] {
              return ant_GetLineOfSightCorrectionsByName(&g_number, g_directions, nullptr, 1, "A",
                                                         "G01");
          },
          [] {
              // A null antenna name must give the argument error and not the status of an unknown
              // antenna.
              return ant_GetLineOfSightCorrectionsByName(&g_number, g_directions, g_directions, 1,
                                                         nullptr, "G01");
          },
          [] {
              return ant_GetLineOfSightCorrectionsByName(&g_number, g_directions, g_directions, 1,
                                                         "A", nullptr);
          }},
         [] {
             return ant_GetLineOfSightCorrectionsByName(&g_number, g_directions, g_directions, 1,
                                                        "A", "G01");
         },
         S,
         false},
        {"ant_GetLineOfSightCorrectionsByType",
         frequencies,
         {[] {
              // Four calls once more, because the type number cannot be null.
              return ant_GetLineOfSightCorrectionsByType(nullptr, g_directions, g_directions, 1, 1,
                                                         "G01");
          },
          [] {
              return ant_GetLineOfSightCorrectionsByType(&g_number, nullptr, g_directions, 1, 1,
                                                         "G01");
          },
          [] {
              return ant_GetLineOfSightCorrectionsByType(&g_number, g_directions, nullptr, 1, 1,
                                                         "G01");
          },
          [] {
              // The count and the type number stand between the direction arrays and the null
              // frequency.
              return ant_GetLineOfSightCorrectionsByType(&g_number, g_directions, g_directions, 1,
                                                         1, nullptr);
          }},
         [] {
             return ant_GetLineOfSightCorrectionsByType(&g_number, g_directions, g_directions, 1, 1,
                                                        "G01");
         },
         S,
         false},
        {"ant_GetLineOfSightCorrectionsByCode",
         frequencies,
         {[] {
              // Closes the group of calls for several directions: a null output array has to be
              // found before a result is written through it.
              return ant_GetLineOfSightCorrectionsByCode(nullptr, g_directions, g_directions, 1,
                                                         "AB", "G01");
          },
          [] {
              return ant_GetLineOfSightCorrectionsByCode(&g_number, nullptr, g_directions, 1, "AB",
                                                         "G01");
          },
          [] {
              return ant_GetLineOfSightCorrectionsByCode(&g_number, g_directions, nullptr, 1, "AB",
                                                         "G01");
          },
          [] {
              return ant_GetLineOfSightCorrectionsByCode(&g_number, g_directions, g_directions, 1,
                                                         nullptr, "G01");
          },
          [] {
              return ant_GetLineOfSightCorrectionsByCode(&g_number, g_directions, g_directions, 1,
                                                         "AB", nullptr);
          }},
         [] {
             return ant_GetLineOfSightCorrectionsByCode(&g_number, g_directions, g_directions, 1,
                                                        "AB", "G01");
         },
         S,
         false},
        {"ant_BeginEdit", operations, {}, [] { return ant_BeginEdit(); }, S, false},
        {"ant_EndEdit", operations, {}, [] { return ant_EndEdit(1); }, S, false},
        {"ant_FindAntennaByRinexText",
         rinexLookup,
         {[] { return ant_FindAntennaByRinexText(nullptr, &g_match); },
          [] { return ant_FindAntennaByRinexText("LEIAT504GG NONE", nullptr); }},
         [] { return ant_FindAntennaByRinexText("LEIAT504GG NONE", &g_match); },
         S,
         false},
        {"ant_GetSatelliteAntenna",
         satellites,
         {[] { return ant_GetSatelliteAntenna(nullptr, nullptr, 0.0, &g_satellite); },
          [] { return ant_GetSatelliteAntenna(nullptr, "G05", 0.0, nullptr); }},
         [] { return ant_GetSatelliteAntenna(nullptr, "G05", 0.0, &g_satellite); },
         S,
         false},
        {"ant_GetSatelliteEntry",
         satellites,
         {[] { return ant_GetSatelliteEntry(nullptr, nullptr, 0, &g_satellite); },
          [] { return ant_GetSatelliteEntry(nullptr, "G05", 0, nullptr); }},
         [] { return ant_GetSatelliteEntry(nullptr, "G05", 0, &g_satellite); },
         S,
         false},
        {"ant_GetSatelliteOffset",
         satellites,
         {[] { return ant_GetSatelliteOffset(nullptr, nullptr, "G05", 0.0, "G01"); },
          [] { return ant_GetSatelliteOffset(g_neu, nullptr, nullptr, 0.0, "G01"); },
          [] { return ant_GetSatelliteOffset(g_neu, nullptr, "G05", 0.0, nullptr); }},
         [] { return ant_GetSatelliteOffset(g_neu, nullptr, "G05", 0.0, "G01"); },
         S,
         false},
        {"ant_GetSatelliteVariation",
         satellites,
         {[] { return ant_GetSatelliteVariation(nullptr, nullptr, "G05", 0.0, "G01", 1.0, 0.0); },
          [] {
              // The second argument is null in every call of this row, including the complete one,
              // so it is optional and has no call of its own. The null on trial here is the third
              // argument, the satellite.
              return ant_GetSatelliteVariation(&g_number, nullptr, nullptr, 0.0, "G01", 1.0, 0.0);
          },
          [] {
              // The null on trial is the frequency. The two numbers after it are plain values and
              // are the same in all calls of the row.
              return ant_GetSatelliteVariation(&g_number, nullptr, "G05", 0.0, nullptr, 1.0, 0.0);
          }},
         [] { return ant_GetSatelliteVariation(&g_number, nullptr, "G05", 0.0, "G01", 1.0, 0.0); },
         S,
         false},
        {"ant_GetSatelliteVariations",
         satellites,
         {[] {
              // Two arguments are null throughout this row, the second direction array and the one
              // before the satellite. Both may be left out, so neither counts as a fault, and the
              // null output array is the only error in this call.
              return ant_GetSatelliteVariations(nullptr, g_directions, nullptr, 1, nullptr, "G05",
                                                0.0, "G01");
          },
          [] {
              // Here the required first direction array is null as well. Two nulls now stand side
              // by side, but only the first of them is the error.
              return ant_GetSatelliteVariations(&g_number, nullptr, nullptr, 1, nullptr, "G05", 0.0,
                                                "G01");
          },
          [] {
              // The satellite is null, next to the optional argument in front of it, so the two
              // must not be confused when arguments are added or moved.
              return ant_GetSatelliteVariations(&g_number, g_directions, nullptr, 1, nullptr,
                                                nullptr, 0.0, "G01");
          },
          [] {
              // Only the frequency is at fault; the optional arguments are null as before.
              return ant_GetSatelliteVariations(&g_number, g_directions, nullptr, 1, nullptr, "G05",
                                                0.0, nullptr);
          }},
         [] {
             // This call shows that the optional nulls are accepted: on an uninitialised library
             // it must give ANT_E_STATE, whereas a pointer check that refused them would give
             // ANT_E_ARGUMENT.
             return ant_GetSatelliteVariations(&g_number, g_directions, nullptr, 1, nullptr, "G05",
                                               0.0, "G01");
         },
         S,
         false},
        {"ant_GetSatelliteFile",
         satellites,
         {[] { return ant_GetSatelliteFile(nullptr); }},
         [] { return ant_GetSatelliteFile(g_text); },
         S,
         false},
        {"ant_SetSatelliteFile",
         satellites,
         {[] { return ant_SetSatelliteFile(nullptr); }},
         [] { return ant_SetSatelliteFile("igs05.atx"); },
         S,
         false},
    };
}

// Gives each test its own trace file and an uninitialised library. A test that needs a database
// opens a CatalogueSession itself.
class Boundary : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an earlier test may have left in the log settings before the new file is
        // set; the other way round the reset could undo the new setting.
        ut_ResetLog();
        ut_SetLogFile(log.c_str());
        // The state of the library is global to the process, so a test that ran earlier could
        // otherwise leave it initialised and spoil every check for ANT_E_STATE.
        ant_Uninitialize();
    }
    // Detaches the log from the file before the members are destroyed and the temporary folder
    // goes with them.
    void TearDown() override { ut_ResetLog(); }

    // What the calls of `run` wrote to the trace.
    std::string Traced(const std::function<void()> &run) {
        // Closing the log brings the file up to date, so its size marks where the new text will
        // begin. With 120 bytes before the call and 200 after it, the last 80 are returned. This
        // works only while the log appends to an existing file when it is opened again.
        ut_CloseLog();
        const size_t before = ReadFile(log).size();
        run();
        // Without closing again, the lines written by `run` might not have reached the file when
        // it is read.
        ut_CloseLog();
        return ReadFile(log).substr(before);
    }

    TempFolder folder;
    // The path is taken from `folder`, so the two members must keep this order.
    std::string log = folder / "trace.log";
};

// With the library initialised only the null pointer is at fault.
TEST_F(Boundary, ANullPointerIsTracedInTheFunctionsFile) {
    // Declared before the session, so the session ends first and the folder is still there while
    // it closes.
    TempFolder database;
    // The smallest database used here: one group without antennas. That is enough for a successful
    // start, and the calls below must fail on their null pointer before any name is looked up.
    WriteFile(database / "antenna.ini", "[AntennaGroup]\nGroup1=G\n[G]\nName=G\n");
    CatalogueSession session(database.path());
    // Nothing below would mean anything without a loaded database, because the argument error is
    // meant to be shown with a valid state.
    ASSERT_EQ(session.status(), ANT_OK);
    for (const Export &function : Exports()) {
        for (size_t i = 0; i < function.withNull.size(); ++i) {
            // The number counts the entries of withNull, not the arguments. Pointer 2 of
            // ant_GetSatelliteOffset, for instance, is its third argument, since the optional
            // second one has no entry.
            SCOPED_TRACE(std::string(function.name) + " pointer " + std::to_string(i + 1));
            int status = 0;
            // Traced returns the text, so the status leaves the lambda through the captured
            // variable.
            const std::string written = Traced([&] { status = function.withNull[i](); });
            // Holds for every row, also for the one with stateFirst, since the state is good in
            // this test.
            EXPECT_EQ(status, ANT_E_ARGUMENT);
            // Only the beginning is compared; the line number that follows changes with every edit
            // of the source file.
            EXPECT_NE(written.find("TRACE : Error at Line "), std::string::npos);
            // The closing bracket belongs to the search text, so the path must end there and a
            // longer file name does not match.
            EXPECT_NE(written.find(std::string("in File (") + function.source + ")"),
                      std::string::npos)
                << written;
        }
    }
}

// The same null calls on an uninitialised library, where both the pointer and the state are at
// fault. The status therefore tells which check comes first, and for most exports that is the
// pointer check.
TEST_F(Boundary, NullPointersAreTracedBeforeTheStateIsTested) {
    for (const Export &function : Exports()) {
        for (size_t i = 0; i < function.withNull.size(); ++i) {
            SCOPED_TRACE(std::string(function.name) + " pointer " + std::to_string(i + 1));
            int status = 0;
            const std::string written = Traced([&] { status = function.withNull[i](); });
            // Where the state is checked first, the call must end with ANT_E_STATE before it
            // reaches the pointer check. An uninitialised library is not traced as an error, so
            // the new text contains no TRACE at all.
            if (function.stateFirst) {
                EXPECT_EQ(status, ANT_E_STATE);
                EXPECT_EQ(written.find("TRACE"), std::string::npos) << written;
            } else {
                EXPECT_EQ(status, ANT_E_ARGUMENT);
                EXPECT_NE(written.find(std::string("in File (") + function.source + ")"),
                          std::string::npos)
                    << written;
            }
        }
    }
}

TEST_F(Boundary, AnUninitialisedLibraryGivesWhatTheHeaderStates) {
    for (const Export &function : Exports()) {
        // Calling an empty std::function throws, so a row without a complete call has to be
        // skipped.
        if (function.withPointers) {
            // The function name is added to the message because the loop runs through the entire
            // table and goes on after a failure.
            EXPECT_EQ(function.withPointers(), function.uninitialised) << function.name;
        }
    }
    // The version and the status texts must be available without a database. The second check ties
    // ANT_E_STATE to the text of the number -1, which callers in other languages may pass.
    EXPECT_STREQ(ant_GetVersion(), GNSSANT_VERSION);
    EXPECT_STREQ(ant_StatusText(ANT_E_STATE), ant_StatusText(-1));
}

TEST_F(Boundary, AFolderWithoutDatabaseLeavesTheLibraryUninitialised) {
    TempFolder empty;
    // The folder exists but holds no database file, so starting the library has to fail.
    CatalogueSession session(empty.path());
    EXPECT_EQ(session.status(), ANT_E_STATE);
    // The failed start must not leave anything behind that looks initialised, and the table is
    // therefore run again with the same expected values as before any start.
    EXPECT_EQ(ant_IsInitialized(), 0);
    for (const Export &function : Exports()) {
        if (function.withPointers) {
            EXPECT_EQ(function.withPointers(), function.uninitialised) << function.name;
        }
    }
}

// The table names every function the header declares, and each lives in the
// file the table gives: a function added to the header and not here fails.
TEST(BoundaryTable, CoversEveryFunctionOfTheHeader) {
    // Works on the text of the header, so the source tree must be present under GNSSANT_SOURCE_DIR
    // when the tests run, not only when they are built.
    const std::string header = ReadFile(std::string(GNSSANT_SOURCE_DIR) + "/include/gnssant.h");
    std::vector<std::string> declared;
    // Looks for the calling convention followed by one blank and the prefix. A declaration that
    // breaks the line between the two would not be found. Starting the next search at `at` + 1
    // moves past the current hit.
    for (size_t at = header.find("ANT_CALL ant_"); at != std::string::npos;
         at = header.find("ANT_CALL ant_", at + 1)) {
        // Skips "ANT_CALL " but keeps the prefix; the name then runs up to the opening bracket. A
        // declaration with "ANT_CALL ant_BeginEdit(" gives "ant_BeginEdit".
        const size_t start = at + std::string("ANT_CALL ").size();
        declared.push_back(header.substr(start, header.find('(', start) - start));
    }
    // Those without pointers or a state to check: nothing to hold them to here.
    const std::vector<std::string> unchecked = {"ant_Initialize", "ant_Uninitialize",
                                                "ant_EnableCustomINI", "ant_GetVersion",
                                                "ant_StatusText"};
    // Built once before the loops, because the inner loop goes through it for every declared name.
    const std::vector<Export> table = Exports();
    for (const std::string &name : declared) {
        bool inTable = false;
        for (const Export &function : table) {
            // Compares the contents, since `name` is a std::string; the row's plain pointer is
            // converted for the comparison.
            if (name != function.name) continue;
            inTable = true;
            const std::string source =
                ReadFile(std::string(GNSSANT_SOURCE_DIR) + "/" + function.source);
            // The bracket at the end is needed because some names begin like others: without it
            // ant_Correct would also be found in a file that only defines
            // ant_CorrectAntHeightByName. The calling convention in front tells the definition
            // from an ordinary call.
            EXPECT_NE(source.find(" ANT_CALL " + name + "("), std::string::npos) << name;
        }
        bool exempt = false;
        for (const std::string &other : unchecked) exempt = exempt || other == name;
        // The check runs from the header to the table. The opposite direction needs no test, since
        // a row that calls an undeclared function does not compile.
        EXPECT_TRUE(inTable || exempt) << name << " is not in the boundary table";
    }
}

}  // namespace
