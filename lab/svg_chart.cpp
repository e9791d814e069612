/*
 * Turns strategy summaries into SVG text by appending one mark after another in painting order, so
 * later marks lie over earlier ones. svgChart first finds the highest figure it will draw, rounds
 * it up to a whole number of axis steps and hands that top to toY, so gridlines, boxes and
 * interval bars share one scale. The small helpers return finished elements, ready to append.
 * Nothing is kept between calls, and a strategy's place in the list picks its colour both in the
 * plot and in the legend.
 */
#include "svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "report_table.h"

namespace trudgemere::lab {

namespace {

// SVG units, with y growing downwards, so plotBottom is larger than plotTop. The plot is 560 by
// 370 and the legend has the strip to its right.
constexpr double width = 900, height = 540;
constexpr double plotLeft = 120, plotRight = 680, plotTop = 70, plotBottom = 440;
constexpr double legendLeft = 705;
const char* const palette[] = {"#4e79a7", "#f28e2b", "#59a14f", "#e15759",
                               "#b07aa1", "#76b7b2", "#edc948", "#9c755f"};

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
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
            default:
                out += c;
        }
    }
    return out;
}

std::string line(double x1, double y1, double x2, double y2, const std::string& style) {
    return "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) +
           "\" y2=\"" + number(y2) + "\" " + style + "/>\n";
}

std::string rect(double x, double y, double w, double h, const std::string& style) {
    return "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(w) +
           "\" height=\"" + number(h) + "\" " + style + "/>\n";
}

// Only `words` is escaped; `extra` goes into the tag as it stands and must begin with a space,
// since it follows the closing quote of text-anchor.
std::string text(double x, double y, const std::string& anchor, const std::string& words,
                 const std::string& extra = "") {
    return "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" text-anchor=\"" + anchor + "\"" +
           extra + ">" + escaped(words) + "</text>\n";
}

std::string diamond(double x, double y, double r) {
    return "<path d=\"M" + number(x) + " " + number(y - r) + " L" + number(x + r) + " " +
           number(y) + " L" + number(x) + " " + number(y + r) + " L" + number(x - r) + " " +
           number(y) + " Z\" fill=\"#ffffff\" stroke=\"#222222\" stroke-width=\"1.5\"/>\n";
}

// The marks of an interval: a bar from y `high` to y `low` at x, with caps.
std::string intervalBar(double x, double high, double low) {
    const std::string stroke = "stroke=\"#222222\" stroke-width=\"1.5\"";
    return "<g class=\"mean-interval\">\n" + line(x, high, x, low, stroke) +
           line(x - 4, high, x + 4, high, stroke) + line(x - 4, low, x + 4, low, stroke) + "</g>\n";
}

// The box-plot marks of one strategy centred on x, in the given colour.
std::string boxPlot(const StrategySummary& s, double x, double boxWidth, const std::string& colour,
                    double (*y)(double, double), double top) {
    const std::string stroke = "stroke=\"" + colour + "\" stroke-width=\"2\"";
    const double half = boxWidth / 2;
    std::string out;
    // Two separate whiskers, each ending at the box: its fill is see-through, so one line from p90
    // to p10 would show through it.
    out += line(x, y(s.p90, top), x, y(s.p75, top), stroke);
    out += line(x, y(s.p25, top), x, y(s.p10, top), stroke);
    out += line(x - half / 2, y(s.p90, top), x + half / 2, y(s.p90, top), stroke);
    out += line(x - half / 2, y(s.p10, top), x + half / 2, y(s.p10, top), stroke);
    const double boxTop = y(s.p75, top);
    // When the quartiles meet, the height would be 0; at least 1 unit keeps the box visible.
    out += rect(x - half, boxTop, boxWidth, std::max(1.0, y(s.p25, top) - boxTop),
                "fill=\"" + colour + "\" fill-opacity=\"0.35\" " + stroke);
    out += line(x - half, y(s.median, top), x + half, y(s.median, top),
                "stroke=\"#222222\" stroke-width=\"3\"");
    out += diamond(x, y(s.mean, top), 6);
    // The 95 % interval of the mean beside the box, where it is known.
    if (s.meanMargin) {
        // With a 70-wide box the bar stands 44 right of x, and its caps, reaching 4 to each side,
        // stay 5 clear of the box. An end below zero pounds is held at the axis by toY.
        out += intervalBar(x + half + 9, y(s.mean + *s.meanMargin, top),
                           y(s.mean - *s.meanMargin, top));
    }
    return out;
}

// Maps 0 to plotBottom and `top`, which must be above 0, to plotTop: with top 5,000,000, a fortune
// of 1,250,000 gives 440 - 370 × 0.25 = 347.5. Figures outside the range land on the nearer edge.
double toY(double pounds, double top) {
    return plotBottom - (plotBottom - plotTop) * std::clamp(pounds / top, 0.0, 1.0);
}

}  // namespace

double axisStep(double top) {
    if (!(top > 0)) return 1;
    // The step is the smallest of 1, 2, 5 or 10 times the power that reaches a sixth of `top`: for
    // 2,500,000 that sixth is 416,667, the power 100,000 and the step 500,000.
    const double rough = top / 6;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= rough) return factor * power;
    }
    return 10 * power;
}

std::string svgChart(const std::vector<StrategySummary>& summaries, const std::string& title) {
    double highest = 0;
    // Only figures that are drawn set the scale; `maximum` is not drawn and has no say. A 90th
    // percentile of 2,000,500 with a mean of 1,343,667 ± 2,826,126 gives 4,169,793, so steps of
    // 1,000,000 up to 5,000,000.
    for (const StrategySummary& s : summaries)
        highest = std::max({highest, s.p90, s.mean + s.meanMargin.value_or(0)});
    // With no summaries, or nothing above 0 to draw, toY still needs a top to divide by.
    if (!(highest > 0)) highest = 1000000;
    const double step = axisStep(highest);
    const double top = step * std::ceil(highest / step);

    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(width) + "\" height=\"" +
           number(height) + "\" viewBox=\"0 0 " + number(width) + " " + number(height) +
           "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"13\">\n";
    svg += rect(0, 0, width, height, "fill=\"#ffffff\"");
    svg += text(width / 2, 32, "middle", title, " font-size=\"17\" font-weight=\"bold\"");

    // The fortune axis: gridlines and labels at every step.
    const auto steps = static_cast<int>(std::lround(top / step));
    for (int i = 0; i <= steps; ++i) {
        const double value = step * i;
        const double y = toY(value, top);
        svg += line(plotLeft, y, plotRight, y, "stroke=\"#dddddd\" stroke-width=\"1\"");
        svg += text(plotLeft - 8, y + 4, "end", pounds(value));
    }
    svg += line(plotLeft, plotTop, plotLeft, plotBottom, "stroke=\"#222222\" stroke-width=\"1.5\"");
    svg += line(plotLeft, plotBottom, plotRight, plotBottom,
                "stroke=\"#222222\" stroke-width=\"1.5\"");
    svg += text(28, (plotTop + plotBottom) / 2, "middle", "final fortune",
                " transform=\"rotate(-90 28 " + number((plotTop + plotBottom) / 2) + ")\"");
    svg += text((plotLeft + plotRight) / 2, plotBottom + 78, "middle", "strategy");

    // Counting at least 1 keeps an empty list from dividing by zero. Eight strategies get slots of
    // 70 and boxes of 38.5; up to four strategies get the full box width of 70.
    const double slot =
        (plotRight - plotLeft) / static_cast<double>(std::max<std::size_t>(1, summaries.size()));
    const double boxWidth = std::min(70.0, slot * 0.55);
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        const double x = plotLeft + slot * (static_cast<double>(i) + 0.5);
        const std::string colour = palette[i % std::size(palette)];
        const StrategySummary& s = summaries[i];
        svg += text(x, plotBottom + 22, "middle", s.name);
        if (s.games == 0) {
            // More strategies than seats: this one sat at no table.
            svg += text(x, plotBottom + 38, "middle", "no seats", " font-size=\"11\"");
            // Its zeros would otherwise be drawn as a box on the axis, like real fortunes of
            // nothing; the slot stays empty and the others keep their places.
            continue;
        }
        svg += boxPlot(s, x, boxWidth, colour, toY, top);
        svg += text(x, plotBottom + 38, "middle", pounds(s.mean), " font-size=\"11\"");
        svg += text(x, plotBottom + 52, "middle", s.meanMargin ? intervalText(s) : "interval n/a",
                    " font-size=\"11\"");
    }

    // The legend: the strategies, then what each mark means.
    double y = plotTop + 4;
    // `y` is the baseline of the current legend row and only moves down, so an added row shifts
    // all below it. With 8 strategies the last line sits at 273 + 22 × 8 = 449.
    svg += text(legendLeft, y, "start", "Strategies", " font-weight=\"bold\"");
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        y += 22;
        const std::string colour = palette[i % std::size(palette)];
        svg += rect(legendLeft, y - 11, 14, 14,
                    "fill=\"" + colour + "\" fill-opacity=\"0.35\" stroke=\"" + colour +
                        "\" stroke-width=\"2\"");
        svg += text(legendLeft + 22, y, "start", summaries[i].name);
    }
    y += 40;
    svg += text(legendLeft, y, "start", "Marks", " font-weight=\"bold\"");
    y += 22;
    svg +=
        rect(legendLeft, y - 11, 14, 14, "fill=\"#bbbbbb\" stroke=\"#555555\" stroke-width=\"2\"");
    svg += text(legendLeft + 22, y, "start", "25th to 75th pct");
    y += 22;
    svg += line(legendLeft, y - 4, legendLeft + 14, y - 4, "stroke=\"#222222\" stroke-width=\"3\"");
    svg += text(legendLeft + 22, y, "start", "median");
    y += 22;
    svg += line(legendLeft + 7, y - 12, legendLeft + 7, y + 4,
                "stroke=\"#555555\" stroke-width=\"2\"");
    svg += text(legendLeft + 22, y, "start", "10th to 90th pct");
    y += 22;
    svg += diamond(legendLeft + 7, y - 4, 6);
    svg += text(legendLeft + 22, y, "start", "mean");
    y += 22;
    svg += intervalBar(legendLeft + 7, y - 12, y + 4);
    svg += text(legendLeft + 22, y, "start", "mean's 95 % interval");
    y += 34;
    svg += text(legendLeft, y, "start", "Under each box: the mean", " font-size=\"11\"");
    y += 15;
    svg += text(legendLeft, y, "start", "and its 95 % interval (\u00B1)", " font-size=\"11\"");
    svg += "</svg>\n";
    return svg;
}

}  // namespace trudgemere::lab
