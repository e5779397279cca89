/*
 * Turns the id found for an ANTEX line into the record object of the matching class.
 * Identification looks at one line alone and gives the same id for a row of a frequency block and
 * of an RMS block, so ids 25 to 27 go through ResolveAntexRecordId first, and its result goes to
 * NewAntexRecord. Neither function keeps state: the caller tracks the current block and passes it
 * in.
 */
#include "antex/record_factory.h"

#include "antex/antenna_records.h"
#include "antex/frequency_records.h"
#include "antex/header_records.h"

std::unique_ptr<tAntexRecord> NewAntexRecord(int typeId) {
    switch (typeId) {
    case atxIdComment:
        return std::make_unique<tAtxRecComment>();
    case atxIdVersion:
        return std::make_unique<tAtxRecSOH>();
    case atxIdRefAnt:
        return std::make_unique<tAtxRecRefAnt>();
    case atxIdEndOfHeader:
        return std::make_unique<tAtxRecEOH>();
    case atxIdStartOfAntenna:
        return std::make_unique<tAtxRecSOA>();
    case atxIdAntenna:
        return std::make_unique<tAtxRecAntenna>();
    case atxIdCalInfo:
        return std::make_unique<tAtxRecCalInfo>();
    case atxIdAzInfo:
        return std::make_unique<tAtxRecAzInfo>();
    case atxIdElInfo:
        return std::make_unique<tAtxRecElInfo>();
    case atxIdFreqInfo:
        return std::make_unique<tAtxRecFreqInfo>();
    case atxIdValidFrom:
        return std::make_unique<tAtxRecValidFrom>();
    case atxIdValidUntil:
        return std::make_unique<tAtxRecValidUntil>();
    case atxIdSinexCode:
        return std::make_unique<tAtxRecSinexCode>();
    case atxIdStartOfFrequency:
        return std::make_unique<tAtxRecSOF>();
    case atxIdNominalNEU:
        return std::make_unique<tAtxRecNominalNEU>();
    case atxIdIndElvCorr:
        return std::make_unique<tAtxRecIndElvCorr>();
    case atxIdAzElvCorr:
        return std::make_unique<tAtxRecAzElvCorr>();
    case atxIdEndOfFrequency:
        return std::make_unique<tAtxRecEOF>();
    case atxIdStartOfRms:
        return std::make_unique<tAtxRecSOR>();
    case atxIdNominalRMS:
        return std::make_unique<tAtxRecNominalRMS>();
    case atxIdIndElvCorrRMS:
        return std::make_unique<tAtxRecIndElvCorrRMS>();
    case atxIdAzElvCorrRMS:
        return std::make_unique<tAtxRecAzElvCorrRMS>();
    case atxIdEndOfRms:
        return std::make_unique<tAtxRecEOR>();
    case atxIdEndOfAntenna:
        return std::make_unique<tAtxRecEOA>();
    // atxIdNone and the unresolved ids 25 to 27 end here too, so the result needs a null test
    // before use.
    default:
        return nullptr;
    }
}

// An azimuth row, id 27, becomes 22 inside an RMS block and 17 elsewhere. Ids already resolved
// pass through, so a second call changes nothing.
int ResolveAntexRecordId(int identifiedId, bool inRmsBlock) {
    switch (identifiedId) {
    case atxIdNorthEastUpLine:
        return inRmsBlock ? atxIdNominalRMS : atxIdNominalNEU;
    case atxIdNoAziLine:
        return inRmsBlock ? atxIdIndElvCorrRMS : atxIdIndElvCorr;
    case atxIdAzimuthLine:
        return inRmsBlock ? atxIdAzElvCorrRMS : atxIdAzElvCorr;
    // atxIdNone stays 0 here, and NewAntexRecord then gives null for it.
    default:
        return identifiedId;
    }
}
