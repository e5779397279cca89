// Extensions: every calibrated frequency.
#include <initializer_list>

#include "api/api_guard.h"
#include "corrections/frequency_codes.h"
#include "corrections/frequency_corrections.h"

namespace {

// The outputs cleared, then the selector read: the preparation of every
// function of a frequency selector.
int Prepare(double *values, int32_t count, const char *frequency, CorrFrequencySelector &selector) {
    // A negative count is refused before anything is written, so it never reaches api_ClearArray
    // as a length. A count of 0 passes, and the frequency text is still parsed.
    if (count < 0) return ANT_E_ARGUMENT;
    // Clearing comes before parsing, so an unreadable frequency leaves cleared outputs and not old
    // numbers. With count 3 the three offset components are cleared; the single forms pass 1.
    api_ClearArray(values, count);
    // The parsed selector goes into the caller's variable, where the work step picks it up after
    // this preparation has succeeded.
    return corr_ParseFrequencySelector(frequency, &selector);
}

// The boundary of an offset function, for the exported function at `site`
// with its pointer arguments.
int OffsetCall(const ApiSite &site, std::initializer_list<const void *> pointers, double *neu,
               const CorrAntenna &antenna, const char *frequency) {
    // Declared outside both lambdas because they share it by reference: the preparation fills it
    // and the work reads it. It has no value until Prepare has parsed the text, so the work must
    // not run after a failed preparation.
    CorrFrequencySelector selector;
    // The pointer list and the antenna are temporaries made in the caller's return statement. They
    // live until that whole expression ends, which covers this call, but neither may be stored for
    // later use.
    return api_Run(
        {ANT_E_CALIBRATION, pointers, ApiState::Ready},
        [&] { return Prepare(neu, 3, frequency, selector); },
        [&] { return corr_FrequencyOffset(neu, antenna, selector); }, site);
}

// The boundary of a variation or line-of-sight function, single (count 1) or
// array form.
int ValuesCall(const ApiSite &site, std::initializer_list<const void *> pointers,
               CorrQuantity quantity, double *values, const double *elevations,
               const double *azimuths, int32_t count, const CorrAntenna &antenna,
               const char *frequency) {
    // Plays the same part as in OffsetCall: written by the preparation, then read by the work.
    CorrFrequencySelector selector;
    // The guard sees just the pointers listed by the exported function, so that list must name
    // every pointer used below. Prepare writes through values with no null test of its own.
    return api_Run(
        {ANT_E_CALIBRATION, pointers, ApiState::Ready},
        [&] { return Prepare(values, count, frequency, selector); },
        [&] {
            // The quantity selects between variation and line of sight; all else is the same for
            // both, so a change here affects the single and array forms of each.
            return corr_FrequencyValues(quantity, values, elevations, azimuths, count, antenna,
                                        selector);
        },
        site);
}

constexpr CorrQuantity kVariation = CorrQuantity::Variation;
constexpr CorrQuantity kLineOfSight = CorrQuantity::LineOfSight;

}  // namespace

extern "C" GNSSANT_API int ANT_CALL ant_GetCalibratedFrequencies(const char *antenna, char *codes,
                                                                 int32_t *count) {
    return api_Run(
        {ANT_E_CALIBRATION, {antenna, codes, count}, ApiState::Ready},
        [&] {
            // Both outputs are reset before the search, so a failure there leaves an empty string
            // and a count of 0. The writes have no null test of their own and rely on codes and
            // count being in the pointer list above.
            codes[0] = '\0';
            *count = 0;
            return ANT_OK;
        },
        [&] {
            // The caller passes no buffer size, so codes must have room for
            // CORR_FREQUENCY_LIST_SIZE characters, the limit given to the callee here.
            return corr_CalibratedFrequencies(antenna, codes, CORR_FREQUENCY_LIST_SIZE, count);
        });
}

extern "C" GNSSANT_API int ANT_CALL ant_ReadFrequencyTable(const char *antenna,
                                                           const char *frequency,
                                                           AntFrequencyTable *table) {
    // Lives outside the lambdas for the same reason as in OffsetCall. This function does not use
    // Prepare because its output is a struct, not an array of doubles.
    CorrFrequencySelector selector;
    return api_Run(
        {ANT_E_CALIBRATION, {antenna, frequency, table}, ApiState::Ready},
        [&] {
            *table = AntFrequencyTable{};
            // The table has been reset to its default values by now, so a frequency text that
            // cannot be parsed returns an empty table with the error.
            return corr_ParseFrequencySelector(frequency, &selector);
        },
        [&] { return corr_FrequencyTable(antenna, selector, table); });
}

// Works from the code alone, with no antenna and no ApiState named in the guard, and reports
// through ANT_E_ARGUMENT where the calibration calls use ANT_E_CALIBRATION.
extern "C" GNSSANT_API int ANT_CALL ant_GetCarrierFrequency(const char *code, double *hertz) {
    return api_Run({ANT_E_ARGUMENT, {code, hertz}},
                   [&] { return corr_CarrierOfCode(code, hertz); });
}

extern "C" GNSSANT_API int ANT_CALL ant_GetFrequencyOffsetByName(double *neu, const char *antenna,
                                                                 const char *frequency) {
    // API_SITE is expanded here and not in OffsetCall, so that errors are traced to the exported
    // function. CorrAntenna::Named wraps the name so that one helper serves names, types and
    // codes.
    return OffsetCall(API_SITE, {neu, antenna, frequency}, neu, CorrAntenna::Named(antenna),
                      frequency);
}

extern "C" GNSSANT_API int ANT_CALL ant_GetFrequencyOffsetByType(double *neu, int16_t type,
                                                                 const char *frequency) {
    // The type is a plain number, so the pointer list is one shorter than in the by-name and
    // by-code forms.
    return OffsetCall(API_SITE, {neu, frequency}, neu, CorrAntenna::Typed(type), frequency);
}

extern "C" GNSSANT_API int ANT_CALL ant_GetFrequencyOffsetByCode(double *neu, const char *code,
                                                                 const char *frequency) {
    // The code appears twice on purpose: once in the list for the guard, once inside the
    // CorrAntenna that the work uses.
    return OffsetCall(API_SITE, {neu, code, frequency}, neu, CorrAntenna::Coded(code), frequency);
}

extern "C" GNSSANT_API int ANT_CALL ant_GetFrequencyVariationByName(double *variation,
                                                                    double elevation,
                                                                    double azimuth,
                                                                    const char *antenna,
                                                                    const char *frequency) {
    // The single form is the array form with count 1: the addresses of the two by-value parameters
    // serve as arrays of one element. They stay valid because the parameters live until this
    // function returns. An elevation of 45 and an azimuth of 90 are thus read as elevations[0] and
    // azimuths[0].
    return ValuesCall(API_SITE, {variation, antenna, frequency}, kVariation, variation, &elevation,
                      &azimuth, 1, CorrAntenna::Named(antenna), frequency);
}

extern "C" GNSSANT_API int ANT_CALL ant_GetFrequencyVariationByType(double *variation,
                                                                    double elevation,
                                                                    double azimuth, int16_t type,
                                                                    const char *frequency) {
    // The addresses of elevation and azimuth are left out of the guard list, since the address of
    // a parameter cannot be null.
    return ValuesCall(API_SITE, {variation, frequency}, kVariation, variation, &elevation, &azimuth,
                      1, CorrAntenna::Typed(type), frequency);
}

extern "C" GNSSANT_API int ANT_CALL ant_GetFrequencyVariationByCode(
    double *variation, double elevation, double azimuth, const char *code, const char *frequency) {
    return ValuesCall(API_SITE, {variation, code, frequency}, kVariation, variation, &elevation,
                      &azimuth, 1, CorrAntenna::Coded(code), frequency);
}

extern "C" GNSSANT_API int ANT_CALL ant_GetLineOfSightCorrectionByName(double *correction,
                                                                       double elevation,
                                                                       double azimuth,
                                                                       const char *antenna,
                                                                       const char *frequency) {
    // Differs from ant_GetFrequencyVariationByName just in the quantity passed, so both go through
    // the same clearing, parsing and guard.
    return ValuesCall(API_SITE, {correction, antenna, frequency}, kLineOfSight, correction,
                      &elevation, &azimuth, 1, CorrAntenna::Named(antenna), frequency);
}

extern "C" GNSSANT_API int ANT_CALL ant_GetLineOfSightCorrectionByType(double *correction,
                                                                       double elevation,
                                                                       double azimuth, int16_t type,
                                                                       const char *frequency) {
    // The listed pointers are the output and the frequency text; the antenna comes in as a number
    // and needs no null check.
    return ValuesCall(API_SITE, {correction, frequency}, kLineOfSight, correction, &elevation,
                      &azimuth, 1, CorrAntenna::Typed(type), frequency);
}

extern "C" GNSSANT_API int ANT_CALL ant_GetLineOfSightCorrectionByCode(
    double *correction, double elevation, double azimuth, const char *code, const char *frequency) {
    return ValuesCall(API_SITE, {correction, code, frequency}, kLineOfSight, correction, &elevation,
                      &azimuth, 1, CorrAntenna::Coded(code), frequency);
}

extern "C" GNSSANT_API int ANT_CALL ant_GetFrequencyVariationsByName(
    double *variations, const double *elevations, const double *azimuths, int32_t count,
    const char *antenna, const char *frequency) {
    // In the array form elevations and azimuths are the caller's own pointers, so they join the
    // guard list. The variations array must have room for count doubles, because that many are
    // cleared before the frequency is parsed: a count of 5 clears 5.
    return ValuesCall(API_SITE, {variations, elevations, azimuths, antenna, frequency}, kVariation,
                      variations, elevations, azimuths, count, CorrAntenna::Named(antenna),
                      frequency);
}

extern "C" GNSSANT_API int ANT_CALL ant_GetFrequencyVariationsByType(double *variations,
                                                                     const double *elevations,
                                                                     const double *azimuths,
                                                                     int32_t count, int16_t type,
                                                                     const char *frequency) {
    // A negative count is turned down in Prepare, so the array functions need no check of their
    // own.
    return ValuesCall(API_SITE, {variations, elevations, azimuths, frequency}, kVariation,
                      variations, elevations, azimuths, count, CorrAntenna::Typed(type), frequency);
}

extern "C" GNSSANT_API int ANT_CALL ant_GetFrequencyVariationsByCode(
    double *variations, const double *elevations, const double *azimuths, int32_t count,
    const char *code, const char *frequency) {
    // The order of the first two arrays matters: elevations come before azimuths, and both are
    // const double pointers, so the compiler would not notice a swap.
    return ValuesCall(API_SITE, {variations, elevations, azimuths, code, frequency}, kVariation,
                      variations, elevations, azimuths, count, CorrAntenna::Coded(code), frequency);
}

extern "C" GNSSANT_API int ANT_CALL ant_GetLineOfSightCorrectionsByName(
    double *corrections, const double *elevations, const double *azimuths, int32_t count,
    const char *antenna, const char *frequency) {
    // The line-of-sight array form clears count values in corrections before the work, so that
    // array should not overlap the elevations or azimuths: the inputs would be cleared before they
    // were read.
    return ValuesCall(API_SITE, {corrections, elevations, azimuths, antenna, frequency},
                      kLineOfSight, corrections, elevations, azimuths, count,
                      CorrAntenna::Named(antenna), frequency);
}

extern "C" GNSSANT_API int ANT_CALL ant_GetLineOfSightCorrectionsByType(double *corrections,
                                                                        const double *elevations,
                                                                        const double *azimuths,
                                                                        int32_t count, int16_t type,
                                                                        const char *frequency) {
    // Five pointers shrink to four here because the type replaces the name. A pointer parameter
    // added to this function has to be added to the list as well.
    return ValuesCall(API_SITE, {corrections, elevations, azimuths, frequency}, kLineOfSight,
                      corrections, elevations, azimuths, count, CorrAntenna::Typed(type),
                      frequency);
}

extern "C" GNSSANT_API int ANT_CALL ant_GetLineOfSightCorrectionsByCode(
    double *corrections, const double *elevations, const double *azimuths, int32_t count,
    const char *code, const char *frequency) {
    // The same text goes into the guard list and into CorrAntenna::Coded, so a null code can be
    // refused before the work uses it.
    return ValuesCall(API_SITE, {corrections, elevations, azimuths, code, frequency}, kLineOfSight,
                      corrections, elevations, azimuths, count, CorrAntenna::Coded(code),
                      frequency);
}
