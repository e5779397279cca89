/* Reads the installed example database through the installed library: its
 * groups, its antennas by type code, and one height reduction. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <gnssant.h>

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: consumer EXAMPLES_FOLDER\n");
        return 2;
    }
    if (ant_Initialize(argv[1]) != 0) {
        fprintf(stderr, "consumer: no database in %s\n", argv[1]);
        return 1;
    }

    int groups = 0, antennas = 0;
    uint16_t cursor = 0;
    char group[41];
    while (ant_GetNextAntennaGroup(&cursor, group) == 0) ++groups;
    AntNextEntry entry;
    cursor = 0;
    while (ant_GetNextAntennaEntry(NULL, &cursor, &entry) == 0) ++antennas;

    /* Slant height 1.5 m to the housing edge of the AX1202 GG (method 1). */
    double reduced = 0.0;
    const int status = ant_CorrectAntHeightByName(1.5, &reduced, "LEIAX1202GG", 1);
    const double expected = sqrt(1.5 * 1.5 - 0.084 * 0.084) - 0.034;

    printf("consumer: %d groups, %d antennas, reduced height %.4f m\n", groups, antennas, reduced);
    ant_Uninitialize();
    if (groups < 2 || antennas < 12 || status != 0 || fabs(reduced - expected) > 1e-9) {
        fprintf(stderr, "consumer: unexpected answers from the installed library (status %d)\n",
                status);
        return 1;
    }
    return 0;
}
