// All ANTEX records: the base record, the label map, the number check and the
// record classes of the header, the antenna and the frequency blocks.
#pragma once

#include "antex/antenna_records.h"
#include "antex/atx_error.h"
#include "antex/frequency_records.h"
#include "antex/header_records.h"
#include "antex/number_format.h"
#include "antex/record.h"
#include "antex/record_factory.h"
#include "antex/record_map.h"
