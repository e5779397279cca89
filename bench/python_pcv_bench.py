#!/usr/bin/env python3
"""The Python package's a.pcv for 100,000 directions against a bilinear
interpolation of a.grid() written here with numpy (the floor), on the example
database: medians of several runs, and their ratio. Run by hand from the top of
a built clone:

    PYTHONPATH=python python3 bench/python_pcv_bench.py [--runs 15] [--directions 100000]

Needs numpy (python3-numpy).
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

import numpy

import gnssant


def bilinear(grid, elevation, azimuth):
    """The bare interpolation of a grid of a.grid() for directions in range, in metres."""
    elevations, azimuths, values = grid.elevations, grid.azimuths, grid.millimetres.astype(numpy.float64)
    step_e = elevations[1] - elevations[0]
    step_a = azimuths[1] - azimuths[0]
    x = numpy.clip((elevation - elevations[0]) / step_e, 0, len(elevations) - 1)
    i = numpy.minimum(x.astype(numpy.intp), len(elevations) - 2)
    u = x - i
    y = azimuth / step_a
    j = numpy.minimum(y.astype(numpy.intp), len(azimuths) - 2)
    v = y - j
    low = values[i, j] + v * (values[i, j + 1] - values[i, j])
    high = values[i + 1, j] + v * (values[i + 1, j + 1] - values[i + 1, j])
    return (low + u * (high - low)) / 1000.0


def median_time(function, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        function()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--directions", type=int, default=100000)
    parser.add_argument("--examples", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                           "examples"))
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="gnssant-python-bench-")
    try:
        shutil.copytree(args.examples, os.path.join(folder, "db"))
        with gnssant.open(os.path.join(folder, "db")) as catalogue:
            antenna = catalogue.antenna("TRM57971.00")
            random = numpy.random.default_rng(12345)
            elevation = random.uniform(0.0, 90.0, args.directions)
            azimuth = random.uniform(0.0, 360.0, args.directions)
            grid = antenna.grid(1)
            library = antenna.pcv(elevation, azimuth)
            floor = bilinear(grid, elevation, azimuth)
            worst = float(numpy.max(numpy.abs(library - floor)))
            t_library = median_time(lambda: antenna.pcv(elevation, azimuth), args.runs)
            t_floor = median_time(lambda: bilinear(grid, elevation, azimuth), args.runs)
            print("a.pcv, %d directions:            %8.3f ms (median of %d)" % (args.directions, t_library * 1e3,
                                                                             args.runs))
            print("numpy bilinear of a.grid(), same: %8.3f ms" % (t_floor * 1e3))
            print("ratio %.2f (bound 2.00); largest difference %.3g m" % (t_library / t_floor, worst))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
