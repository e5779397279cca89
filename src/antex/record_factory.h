// Creating the record class for a record type id.
#pragma once

#include <memory>

#include "antex/record.h"

// A new record of the class whose type id is `typeId` (1 to 24); null for any
// other id. Throws std::bad_alloc when no memory is left.
std::unique_ptr<tAntexRecord> NewAntexRecord(int typeId);

// The record type id of a line that identification gave `identifiedId`:
// the shared offsets label and the unlabelled rows (25, 26, 27) belong to a
// frequency block or, with `inRmsBlock`, to an RMS block. Other ids are
// returned unchanged.
int ResolveAntexRecordId(int identifiedId, bool inRmsBlock);
