/*
 * Turns a grid of phase-centre variations into one SVG text. polar_plot_svg first scans the grid
 * for its finite extremes, which fix a colour limit symmetric about zero, then appends the
 * elements back to front, since SVG paints in document order: background and titles, cells, rings,
 * spokes, labels, scale. Geometry maps azimuth and elevation to page coordinates for cells, rings
 * and spokes alike, while colour gives the cells and the scale bar the same mapping from value to
 * fill. No state is kept between calls.
 */
#include "svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kCentreX = 330.0, kCentreY = 360.0, kRadius = 260.0;
constexpr int kWidth = 760, kHeight = 700;
constexpr int kRimElevation = 0;  // degrees: the horizon

// Coordinates need a decimal point, which snprintf takes from the C locale; a decimal comma would
// run into the commas that separate x from y in a path.
std::string num(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

struct Rgb {
    double r, g, b;
};

// Blue for negative values, white for zero, red for positive ones.
std::string colour(double value, double limit) {
    const Rgb negative = {33, 102, 172}, zero = {247, 247, 247}, positive = {178, 24, 43};
    double t = limit > 0 ? value / limit : 0.0;
    // The clamp keeps each channel between the two end colours, hence within two hex digits. With
    // limit 5, the value -2.5 gives t = -0.5, halfway from white to blue: 140, 175, 210, or
    // #8cafd2.
    t = std::max(-1.0, std::min(1.0, t));
    const Rgb &end = t < 0 ? negative : positive;
    const double a = std::fabs(t);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x",
                  static_cast<int>(std::lround(zero.r + a * (end.r - zero.r))),
                  static_cast<int>(std::lround(zero.g + a * (end.g - zero.g))),
                  static_cast<int>(std::lround(zero.b + a * (end.b - zero.b))));
    return buffer;
}

class Geometry {
public:
    // The zenith lies in the centre and the horizon, elevation 0, on the rim,
    // whatever the grid covers: plots of different calibrations share one scale,
    // and the part below a grid's lowest elevation stays blank.
    double radius(double elevation) const {
        // Cells reach half a step beyond their grid point, so the lowest and highest rows may ask
        // for elevations outside 0 to 90. The clamp cuts them at the rim and the centre; elevation
        // 45 gives radius 130.
        elevation = std::max(static_cast<double>(kRimElevation), std::min(90.0, elevation));
        return kRadius * (90.0 - elevation) / (90.0 - kRimElevation);
    }
    double x(double azimuth, double r) const {
        return kCentreX + r * std::sin(azimuth * kPi / 180.0);
    }
    // Minus, because y grows downwards in SVG: azimuth 0 lies above the centre, and azimuth 90 at
    // radius 260 is the point (590, 360).
    double y(double azimuth, double r) const {
        return kCentreY - r * std::cos(azimuth * kPi / 180.0);
    }
    std::string point(double azimuth, double r) const {
        return num(x(azimuth, r)) + "," + num(y(azimuth, r));
    }
    int rim() const { return kRimElevation; }
};

// One cell: the band between two radii and two azimuths (azimuths clockwise from
// north; SVG's sweep flag 1 runs clockwise on the screen).
std::string sector(const Geometry &g, double a0, double a1, double inner, double outer) {
    // An SVG arc between two points is ambiguous; this flag picks the longer way round when a cell
    // spans more than half a circle.
    const std::string large = (a1 - a0) > 180.0 ? "1" : "0";
    std::string d = "M" + g.point(a0, outer) + " A" + num(outer) + "," + num(outer) + " 0 " +
                    large + " 1 " + g.point(a1, outer);
    // A cell that touches the zenith has no inner arc, so it closes as a wedge through the centre.
    if (inner <= 0.0) return d + " L" + num(kCentreX) + "," + num(kCentreY) + " Z";
    return d + " L" + g.point(a1, inner) + " A" + num(inner) + "," + num(inner) + " 0 " + large +
           " 0 " + g.point(a0, inner) + " Z";
}

// A whole ring, for values that do not depend on the azimuth.
std::string ring(double inner, double outer) {
    // Each circle is drawn as two half arcs, because an arc whose start and end coincide is not
    // rendered at all. The inner circle becomes a hole through the evenodd fill rule that the
    // caller sets on the path.
    auto circle = [](double r, const char *sweep) {
        return "M" + num(kCentreX) + "," + num(kCentreY - r) + " A" + num(r) + "," + num(r) +
               " 0 1 " + sweep + " " + num(kCentreX) + "," + num(kCentreY + r) + " A" + num(r) +
               "," + num(r) + " 0 1 " + sweep + " " + num(kCentreX) + "," + num(kCentreY - r) +
               " Z";
    };
    std::string d = circle(outer, "1");
    if (inner > 0.0) d += " " + circle(inner, "0");
    return d;
}

// The content goes in as markup, so that references such as "&#176;" work; callers must pass free
// text through xml_escaped first.
std::string text(double x, double y, const std::string &content, const char *anchor = "middle",
                 const char *extra = "") {
    return "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" text-anchor=\"" + anchor + "\"" +
           extra + ">" + content + "</text>\n";
}

}  // namespace

std::string xml_escaped(const std::string &in) {
    std::string out;
    for (unsigned char ch : in) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            if (ch >= 0x80) {
                // The database's single-byte text, taken as Latin-1.
                char ref[12];
                // A numeric reference keeps the output plain ASCII here, whatever the declared
                // encoding: byte 0xB0 becomes "&#xB0;". The loop variable is unsigned so that such
                // bytes do not turn negative.
                std::snprintf(ref, sizeof ref, "&#x%02X;", ch);
                out += ref;
            } else if (ch < 0x20 && ch != '\t' && ch != '\n') {
                out += '?';  // not allowed in XML
            } else {
                out += static_cast<char>(ch);
            }
        }
    }
    return out;
}

std::string polar_plot_svg(const PolarGrid &grid, const std::string &title,
                           const std::string &subtitle) {
    const Geometry g;
    const bool byAzimuth = grid.azimuthStep > 0 && grid.columns > 1;
    const int drawnColumns =
        byAzimuth ? grid.columns - 1 : 1;  // the 360-degree column repeats column 0

    double lowest = 0.0, highest = 0.0;
    // The first finite value seeds both extremes. Starting from 0 instead would report a minimum
    // of 0 for a grid that runs from 2 to 6.
    bool any = false;
    for (int i = 0; i < grid.rows; ++i)
        for (int j = 0; j < drawnColumns; ++j) {
            // The stride is the full column count, even though the repeated last column is
            // skipped; values must hold rows * columns elements.
            const double v = grid.values[static_cast<size_t>(i) * grid.columns + j];
            if (!std::isfinite(v)) continue;
            lowest = any ? std::min(lowest, v) : v;
            highest = any ? std::max(highest, v) : v;
            any = true;
        }
    double limit = std::max(std::fabs(lowest), std::fabs(highest));
    // A grid of zeros, or one without a finite value, still needs a scale with some extent, so it
    // runs from -1 to 1.
    if (limit <= 0.0) limit = 1.0;

    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) +
           "\" height=\"" + std::to_string(kHeight) + "\" viewBox=\"0 0 " + std::to_string(kWidth) +
           " " + std::to_string(kHeight) + "\" font-family=\"sans-serif\" font-size=\"13\">\n";
    svg += "<title>" + xml_escaped(title) + "</title>\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += text(kWidth / 2.0, 32, xml_escaped(title), "middle",
                " font-size=\"18\" font-weight=\"bold\"");
    svg += text(kWidth / 2.0, 54, xml_escaped(subtitle), "middle", " fill=\"#444\"");

    // The cells, centred on the grid's points.
    svg += "<g id=\"cells\" stroke-width=\"0.6\">\n";
    const double halfRow = grid.elevationStep / 2.0;
    for (int i = 0; i < grid.rows; ++i) {
        const double elevation = grid.elevationMin + i * grid.elevationStep;
        if (elevation - halfRow >= 90.0) continue;
        // With a step of 5, the row at elevation 0 runs from the rim, 260, in to the radius of 2.5
        // degrees, 252.78.
        const double outer = g.radius(elevation - halfRow), inner = g.radius(elevation + halfRow);
        // A row wholly below the horizon has both radii clamped to the rim and leaves nothing to
        // draw.
        if (outer <= inner) continue;
        for (int j = 0; j < drawnColumns; ++j) {
            const double v = grid.values[static_cast<size_t>(i) * grid.columns + j];
            // A value that is not finite takes the colour of zero, while the cell's title below
            // still prints the value itself.
            const std::string fill = colour(std::isfinite(v) ? v : 0.0, limit);
            std::string d;
            if (byAzimuth) {
                // Column 0 straddles north: with a step of 30 it spans -15 to 15, and sine and
                // cosine accept the negative azimuth.
                const double a = j * grid.azimuthStep, half = grid.azimuthStep / 2.0;
                d = sector(g, a - half, a + half, inner, outer);
            } else {
                d = ring(inner, outer);
            }
            // The stroke repeats the fill colour, which covers the thin seams between neighbouring
            // cells.
            svg +=
                "<path d=\"" + d + "\" fill=\"" + fill + "\" stroke=\"" + fill +
                "\" fill-rule=\"evenodd\"><title>elevation " + num(elevation) +
                (byAzimuth ? ", azimuth " + std::to_string(j * grid.azimuthStep) : std::string()) +
                ": " + num(v) + " mm</title></path>\n";
        }
    }
    svg += "</g>\n";

    // Elevation rings every 15 degrees, the rim at the horizon.
    svg += "<g id=\"rings\" fill=\"none\" stroke=\"#555\" stroke-width=\"0.8\">\n";
    svg += "<circle cx=\"" + num(kCentreX) + "\" cy=\"" + num(kCentreY) + "\" r=\"" + num(kRadius) +
           "\" stroke-width=\"1.4\"/>\n";
    // Labels are collected here and written after the spokes: they then lie on top of the lines,
    // and do not inherit the empty fill and the stroke of the rings group.
    std::string labels;
    for (int e = 75; e >= g.rim() + 8; e -= 15) {  // no ring crowding the rim
        const double r = g.radius(e);
        svg += "<circle cx=\"" + num(kCentreX) + "\" cy=\"" + num(kCentreY) + "\" r=\"" + num(r) +
               "\" stroke-dasharray=\"3,3\"/>\n";
        labels += text(kCentreX + 4, kCentreY - r - 3, std::to_string(e) + "&#176;", "start",
                       " font-size=\"11\"");
    }
    labels += text(kCentreX + 4, kCentreY - kRadius - 3, std::to_string(g.rim()) + "&#176;",
                   "start", " font-size=\"11\"");
    svg += "</g>\n";

    // Azimuth spokes every 30 degrees.
    svg += "<g id=\"spokes\" stroke=\"#555\" stroke-width=\"0.8\">\n";
    for (int a = 0; a < 360; a += 30) {
        svg += "<line x1=\"" + num(kCentreX) + "\" y1=\"" + num(kCentreY) + "\" x2=\"" +
               num(g.x(a, kRadius)) + "\" y2=\"" + num(g.y(a, kRadius)) + "\"/>\n";
        const char *compass = a == 0     ? "N"
                              : a == 90  ? "E"
                              : a == 180 ? "S"
                              : a == 270 ? "W"
                                         : nullptr;
        const std::string label = compass ? compass : std::to_string(a) + "&#176;";
        labels += text(g.x(a, kRadius + 18), g.y(a, kRadius + 18) + 5, label);
    }
    svg += "</g>\n";
    svg += "<g id=\"labels\" fill=\"#222\">\n" + labels + "</g>\n";

    // The colour scale, from -limit at the bottom to +limit at the top.
    const double barX = 650, barTop = 130, barHeight = 460, barWidth = 22;
    // The gradient vector points upwards, from y 1 to y 0, so offset 0, the colour of -limit, is
    // at the bottom.
    svg += "<defs><linearGradient id=\"scale\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\">";
    for (int k = 0; k <= 10; ++k) {
        const double t = k / 10.0;
        svg += "<stop offset=\"" + num(t) + "\" stop-color=\"" +
               colour(-limit + 2 * limit * t, limit) + "\"/>";
    }
    svg += "</linearGradient></defs>\n";
    svg += "<g id=\"scale-bar\">\n";
    svg += "<rect x=\"" + num(barX) + "\" y=\"" + num(barTop) + "\" width=\"" + num(barWidth) +
           "\" height=\"" + num(barHeight) + "\" fill=\"url(#scale)\" stroke=\"#555\"/>\n";
    for (int k = 0; k <= 4; ++k) {
        // Ticks go from the top down: with limit 5 they read 5, 2.5, 0, -2.5 and -5, at y 130,
        // 245, 360, 475 and 590.
        const double value = limit - k * limit / 2.0;
        const double y = barTop + k * barHeight / 4.0;
        svg += "<line x1=\"" + num(barX + barWidth) + "\" y1=\"" + num(y) + "\" x2=\"" +
               num(barX + barWidth + 5) + "\" y2=\"" + num(y) + "\" stroke=\"#555\"/>\n";
        svg += text(barX + barWidth + 8, y + 4, num(value), "start");
    }
    svg += text(barX + barWidth / 2, barTop - 12, "mm");
    // The true extremes are printed as well, since the symmetric scale shows just the larger
    // magnitude.
    svg += text(barX + barWidth / 2, barTop + barHeight + 24, "min " + num(lowest), "middle",
                " font-size=\"11\"");
    svg += text(barX + barWidth / 2, barTop + barHeight + 40, "max " + num(highest), "middle",
                " font-size=\"11\"");
    svg += "</g>\n</svg>\n";
    return svg;
}
