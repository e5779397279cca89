// Errors of the ANTEX records. A record throws atxOutOfMemory and
// atxWrongRecordType; it stores atxBadField (reading) and atxBadValue
// (writing) in its error field instead of throwing them.
#pragma once

enum tAtxError : int {
    atxNoError = 0,          // initial value of a record's error
    atxOutOfMemory = 1,      // no buffer could be obtained for a line (thrown)
    atxWrongRecordType = 4,  // a line of another kind was given to a record (thrown)
    atxBadField = 5,         // reading: a field is missing, malformed or out of range
    atxBadValue = 6,         // writing: a value did not fit; a substitute was written
};
