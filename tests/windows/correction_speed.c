/* How long a cached correction call takes in gnssant.dll, against a bare
   bilinear interpolation written inline here, in the same process: the
   library's own price of a call that its cache answers (no file is opened,
   the change watch is asked without opening one). Prints both and their
   ratio; the run is brief, and its figure is no test result.

       correction_speed FOLDER ANTENNA [CALLS] */
#include <windows.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "gnssant.h"

static double Seconds(void) {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return (double)now.QuadPart / (double)frequency.QuadPart;
}

/* The bare interpolation: the direction already in the grid, the four
   neighbours weighted, metres out. */
static double Bare(const AntPhaseTable *table, const float *grid, double elevation, double azimuth) {
    const int columns = table->azimuthStep > 0 ? 360 / table->azimuthStep + 1 : 1;
    const double q = (elevation - table->elevationMin) / table->elevationStep;
    const int i0 = (int)q, i1 = i0 + (q > i0 ? 1 : 0);
    const double u = q - i0;
    double p, r;
    if (table->azimuthStep > 0) {
        const double s = azimuth / table->azimuthStep;
        const int j0 = (int)s, j1 = j0 + (s > j0 ? 1 : 0);
        const double t = s - j0;
        p = grid[i0 * columns + j0] + t * (grid[i0 * columns + j1] - grid[i0 * columns + j0]);
        r = grid[i1 * columns + j0] + t * (grid[i1 * columns + j1] - grid[i1 * columns + j0]);
    } else {
        p = grid[i0 * columns];
        r = grid[i1 * columns];
    }
    return (p + u * (r - p)) / 1000.0;
}

int main(int argc, char **argv) {
    const char *antenna = argc > 2 ? argv[2] : "";
    const long calls = argc > 3 ? atol(argv[3]) : 2000000;
    AntPhaseTable table;
    double value = 0.0, sum = 0.0;
    double library, bare;
    long n;
    if (argc < 3 || calls <= 0) {
        fprintf(stderr, "usage: correction_speed FOLDER ANTENNA [CALLS]\n");
        return 2;
    }
    if (ant_Initialize(argv[1]) != ANT_OK || ant_ReadPhaseTable(antenna, &table) != ANT_OK ||
        table.l1Grid == NULL || table.elevationStep <= 0) {
        fprintf(stderr, "correction_speed: cannot load the calibration of %s in %s\n", antenna, argv[1]);
        return 1;
    }
    /* The same directions for both, inside the grid. */
    {
        double start = Seconds();
        for (n = 0; n < calls; ++n) {
            const double elevation = 10.0 + (double)(n % 70), azimuth = (double)(n % 359) + 0.5;
            if (ant_GetPhaseCorrectionByName(&value, elevation, azimuth, antenna, 1) != ANT_OK) {
                fprintf(stderr, "correction_speed: the correction failed\n");
                return 1;
            }
            sum += value;
        }
        library = (Seconds() - start) / (double)calls;
    }
    {
        double start = Seconds();
        for (n = 0; n < calls; ++n) {
            const double elevation = 10.0 + (double)(n % 70), azimuth = (double)(n % 359) + 0.5;
            sum -= Bare(&table, table.l1Grid, elevation, azimuth);
        }
        bare = (Seconds() - start) / (double)calls;
    }
    printf("cached correction call (ant_GetPhaseCorrectionByName): %.1f ns\n", library * 1e9);
    printf("bare bilinear interpolation, inline:                   %.1f ns\n", bare * 1e9);
    printf("ratio: %.2f (the two sums of all results differ by %.3g m)\n", library / bare,
           fabs(sum) < 1e-6 ? 0.0 : sum);
    ant_Uninitialize();
    return 0;
}
