/* Prints the size of each record of gnssant.h and the offset and size of each of
   its fields, one "Record.field offset size" line each, and "Record size" lines:
   the layout the Python package's ctypes records must have. */
#include <stddef.h>
#include <stdio.h>

#include <gnssant.h>

/* Both arguments are turned into text by #, so the printed names are the C identifiers themselves.
   The null pointer is never read, because sizeof only takes the type of its operand. An array
   field gives the size of the whole array, a pointer field the size of the pointer alone. offsetof
   and sizeof both yield size_t, hence %zu. */
#define FIELD(record, member)                                             \
    printf("%s.%s %zu %zu\n", #record, #member, offsetof(record, member), \
           sizeof(((record *)0)->member))
/* This size includes padding after the last field, which the field lines can't show. It is also
   the step from one record to the next in an array. */
#define RECORD(record) printf("%s %zu\n", #record, sizeof(record))

/* The list is kept by hand: a field added to a record shows up here only once it has its own FIELD
   line. Where one field's offset plus size is less than the next field's offset, the gap is
   padding. */
int main(void) {
    RECORD(AntNextEntry);
    FIELD(AntNextEntry, name);
    FIELD(AntNextEntry, displayName);
    FIELD(AntNextEntry, type);
    FIELD(AntNextEntry, defaultMethod);
    FIELD(AntNextEntry, methods);
    RECORD(AntMethod);
    FIELD(AntMethod, radius);
    FIELD(AntMethod, verticalOffset);
    FIELD(AntMethod, slantOffset);
    FIELD(AntMethod, description);
    RECORD(AntPhaseTable);
    FIELD(AntPhaseTable, hasL2);
    FIELD(AntPhaseTable, l1NominalOffset);
    FIELD(AntPhaseTable, l2NominalOffset);
    FIELD(AntPhaseTable, l1Grid);
    FIELD(AntPhaseTable, l2Grid);
    FIELD(AntPhaseTable, elevationMin);
    FIELD(AntPhaseTable, elevationMax);
    FIELD(AntPhaseTable, elevationStep);
    FIELD(AntPhaseTable, azimuthStep);
    RECORD(AntPhaseSetInfo);
    FIELD(AntPhaseSetInfo, active);
    FIELD(AntPhaseSetInfo, model);
    FIELD(AntPhaseSetInfo, name);
    FIELD(AntPhaseSetInfo, description);
    RECORD(AntAttributeInfo);
    FIELD(AntAttributeInfo, key);
    FIELD(AntAttributeInfo, kind);
    FIELD(AntAttributeInfo, width);
    FIELD(AntAttributeInfo, writeStatus);
    FIELD(AntAttributeInfo, defaultsToName);
    RECORD(AntFrequencyTable);
    FIELD(AntFrequencyTable, code);
    FIELD(AntFrequencyTable, offset);
    FIELD(AntFrequencyTable, grid);
    FIELD(AntFrequencyTable, elevationMin);
    FIELD(AntFrequencyTable, elevationMax);
    FIELD(AntFrequencyTable, elevationStep);
    FIELD(AntFrequencyTable, azimuthStep);
    RECORD(AntRinexMatch);
    FIELD(AntRinexMatch, antenna);
    FIELD(AntRinexMatch, rinexName);
    FIELD(AntRinexMatch, serialNumber);
    FIELD(AntRinexMatch, lookup);
    FIELD(AntRinexMatch, match);
    RECORD(AntSatelliteInfo);
    FIELD(AntSatelliteInfo, validFrom);
    FIELD(AntSatelliteInfo, validUntil);
    FIELD(AntSatelliteInfo, nadirMin);
    FIELD(AntSatelliteInfo, nadirMax);
    FIELD(AntSatelliteInfo, nadirStep);
    FIELD(AntSatelliteInfo, azimuthStep);
    FIELD(AntSatelliteInfo, frequencyCount);
    FIELD(AntSatelliteInfo, entry);
    FIELD(AntSatelliteInfo, type);
    FIELD(AntSatelliteInfo, code);
    FIELD(AntSatelliteInfo, svn);
    FIELD(AntSatelliteInfo, cospar);
    FIELD(AntSatelliteInfo, frequencies);
    FIELD(AntSatelliteInfo, validFromText);
    FIELD(AntSatelliteInfo, validUntilText);
    /* Takes up room in the record like the other fields, so its place has to match too. */
    FIELD(AntSatelliteInfo, reserved);
    return 0;
}
