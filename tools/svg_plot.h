// A polar plot of phase-centre variations as a self-contained SVG document:
// the zenith in the centre, elevation 0 on the rim, north up and the
// azimuth running clockwise; cells coloured by value, with elevation rings,
// azimuth spokes and a colour scale.
#pragma once

#include <string>
#include <vector>

struct PolarGrid {
    int elevationMin = 0;   // degrees, elevation of the first row
    int elevationStep = 0;  // degrees, > 0
    int azimuthStep = 0;    // degrees; 0: the values do not depend on the azimuth
    int rows = 0;
    int columns = 0;            // 360 / azimuthStep + 1, the last repeating the first; or 1
    std::vector<float> values;  // millimetres, element row * columns + column
};

std::string polar_plot_svg(const PolarGrid &grid, const std::string &title,
                           const std::string &subtitle);

// Text made safe for XML character data and attribute values.
std::string xml_escaped(const std::string &text);
