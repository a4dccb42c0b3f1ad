// The SVG files of render and sweep, parsed back with an XML parser.
#include <gtest/gtest.h>

#include <expat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lab/drawing/error_map.h"
#include "lab/input/presets.h"
#include "lab/measurement/report.h"
#include "lab/drawing/scene.h"
#include "lab/drawing/svg_render.h"
#include "lab_run.h"

namespace {

// One start tag as the parser met it, with entities in its attributes and text already decoded. A
// <g> is recorded as an element too, and its own group is the one around it, not itself.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string group;  // the id of the innermost <g> holding it
    std::string text;
};

// The flat result of a parse: elements in document order, so elements[0] is the root. groups and
// open are the parser's stacks, of use only while ParseXml runs; the tests read elements and
// wellFormed.
struct Document {
    std::vector<Element> elements;
    std::vector<std::string> groups;
    // Indices into elements rather than pointers, because elements grows while these are held and
    // may move its storage.
    std::vector<std::size_t> open;
    bool wellFormed = false;

    // Matches the innermost group exactly: "" finds only what stands outside any <g> with an id,
    // and an element in a nested group is not found under the outer one. The pointers reach into
    // elements, so they last only as long as this Document is alive and unchanged.
    std::vector<const Element*> All(const std::string& name, const std::string& group) const {
        std::vector<const Element*> found;
        for (const Element& e : elements) {
            if (e.name == name && e.group == group) found.push_back(&e);
        }
        return found;
    }
};

// Expat calls the handlers as it reads, and they reach the Document through the user data pointer,
// since lambdas passed as C callbacks can't capture. After a syntax error the elements read so far
// remain and wellFormed is false, so callers check that flag before they look anything up.
Document ParseXml(const std::string& text) {
    Document document;
    // The bottom entry stands for "in no group", so groups.back() is valid for the root as well.
    document.groups.push_back("");
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &document);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            auto& d = *static_cast<Document*>(data);
            Element e{name, {}, d.groups.back(), ""};
            // Expat passes names and values alternately in one array ended by a null pointer,
            // hence the step of two.
            for (int i = 0; attributes[i] != nullptr; i += 2) e.attributes[attributes[i]] = attributes[i + 1];
            // Every <g> pushes an entry, one without an id repeating its parent's, so that the end
            // handler can pop one for each </g> without knowing which had ids. The push comes
            // after e was built, which is why a <g> carries its parent's group.
            if (e.name == "g") d.groups.push_back(e.attributes.count("id") ? e.attributes["id"] : d.groups.back());
            d.open.push_back(d.elements.size());
            d.elements.push_back(e);
        },
        [](void* data, const XML_Char* name) {
            auto& d = *static_cast<Document*>(data);
            if (std::string(name) == "g") d.groups.pop_back();
            d.open.pop_back();
        });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* s, int length) {
        auto& d = *static_cast<Document*>(data);
        // Expat may deliver one run of text in several calls, so the pieces are appended. They go
        // to the innermost open element alone: a parent's text does not include its children's.
        if (!d.open.empty()) d.elements[d.open.back()].text.append(s, static_cast<std::size_t>(length));
    });
    // The final 1 says that no more input follows, so a document cut off before its closing tags
    // counts as an error too.
    document.wellFormed = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return document;
}

// Reads the "x,y x,y ..." form of a points attribute. The numbers are parsed as float, the type of
// the program's points, so that they can be compared for equality. A polyline without the
// attribute makes at() throw, which fails the test.
PointList PolylinePoints(const Element& polyline) {
    PointList points;
    std::istringstream in(polyline.attributes.at("points"));
    for (std::string pair; in >> pair;) {
        const std::size_t comma = pair.find(',');
        points.push_back({std::strtof(pair.substr(0, comma).c_str(), nullptr),
                          std::strtof(pair.substr(comma + 1).c_str(), nullptr)});
    }
    return points;
}

// Compares without tolerance, so the SVG has to print enough digits for each float to read back as
// the same value. ASSERT_EQ leaves only this helper, not the calling test, but it keeps the loop
// from indexing past the shorter list.
void ExpectSamePoints(const PointList& actual, const PointList& expected, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].x, expected[i].x) << what << " " << i;
        EXPECT_EQ(actual[i].y, expected[i].y) << what << " " << i;
    }
}

// Runs the render command with the given options and parses the file it wrote. The exit code is
// checked with EXPECT because ASSERT can't be used in a function that returns a value; a failed
// run is therefore reported and the parse still attempted.
Document RenderSvg(const std::vector<std::string>& options) {
    const std::string path = TempPath("render.svg");
    std::vector<std::string> arguments{"render", "-o", path};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const LabRun run = RunLab(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return ParseXml(ReadWhole(path));
}

TEST(RenderSvg, LayersOfTheProgramsPicture) {
    const Document svg = RenderSvg({"--preset", "cusp", "--detail", "4", "--shells", "0.3"});
    ASSERT_TRUE(svg.wellFormed);
    // The same scene is built in this process as the reference, so these options have to mirror
    // the command line above: a change to the detail or shell parameter in one place needs the
    // same change in the other.
    lab::RenderOptions options;
    options.detail = 4;
    options.shellsT = 0.3f;
    const PointList points = lab::PresetPoints("cusp", 1);
    const lab::Scene scene = lab::BuildScene(points, options);

    // The background is the one rectangle outside any group; the markers are rectangles too, but
    // in their own group.
    ASSERT_EQ(svg.All("rect", "").size(), 1u);
    EXPECT_EQ(svg.All("rect", "")[0]->attributes.at("fill"), "rgb(0,0,0)");
    EXPECT_EQ(svg.elements[0].attributes.at("width"), "640");
    EXPECT_EQ(svg.elements[0].attributes.at("height"), "480");

    const auto shells = svg.All("polyline", "shells");
    // A polygon of n control points has n - 1 shells, one for each interpolation step: four points
    // would give three.
    ASSERT_EQ(shells.size(), points.size() - 1);
    for (std::size_t i = 0; i < shells.size(); ++i) {
        ExpectSamePoints(PolylinePoints(*shells[i]), scene.shells[i], "shell " + std::to_string(i));
        EXPECT_EQ(shells[i]->attributes.at("stroke"), "rgb(51,51,204)");
    }
    const auto polygon = svg.All("polyline", "control-polygon");
    ASSERT_EQ(polygon.size(), 1u);
    ExpectSamePoints(PolylinePoints(*polygon[0]), points, "control polygon");
    EXPECT_EQ(polygon[0]->attributes.at("stroke"), "rgb(77,77,77)");

    const auto curve = svg.All("polyline", "curve-nli");
    ASSERT_EQ(curve.size(), 1u);
    ExpectSamePoints(PolylinePoints(*curve[0]), scene.curves[0].points, "curve");
    EXPECT_EQ(curve[0]->attributes.at("stroke"), "rgb(179,26,26)");

    const auto markers = svg.All("rect", "markers");
    ASSERT_EQ(markers.size(), points.size());
    for (std::size_t i = 0; i < markers.size(); ++i) {
        // A marker is a square of side 5 centred on its control point, so its corner lies 5 / 2 =
        // 2.5 up and to the left: a point at x = 100 has its square from 97.5 to 102.5.
        EXPECT_EQ(std::strtof(markers[i]->attributes.at("x").c_str(), nullptr), points[i].x - 2.5f);
        EXPECT_EQ(std::strtof(markers[i]->attributes.at("y").c_str(), nullptr), points[i].y - 2.5f);
        EXPECT_EQ(markers[i]->attributes.at("width"), "5");
    }
    // A legend appears only where there are several curves to tell apart.
    EXPECT_TRUE(svg.All("text", "legend").empty());
}

TEST(RenderSvg, AllThreeCurvesWithALegend) {
    const Document svg = RenderSvg({"--preset", "loop", "--all", "--detail", "3"});
    ASSERT_TRUE(svg.wellFormed);
    EXPECT_TRUE(svg.All("polyline", "shells").empty());
    std::vector<std::string> strokes;
    for (const char* id : {"curve-nli", "curve-bb", "curve-midpoint"}) {
        ASSERT_EQ(svg.All("polyline", id).size(), 1u) << id;
        strokes.push_back(svg.All("polyline", id)[0]->attributes.at("stroke"));
    }
    // All three pairs are compared, since the first differing from the second and the second from
    // the third would still allow the first and third to match.
    EXPECT_NE(strokes[0], strokes[1]);
    EXPECT_NE(strokes[1], strokes[2]);
    EXPECT_NE(strokes[0], strokes[2]);
    const auto labels = svg.All("text", "legend");
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0]->text, "NLI, 5 px wide");
    EXPECT_EQ(labels[1]->text, "BB-Form, 3 px wide");
    EXPECT_EQ(labels[2]->text, "Midpoint Subdivision, 1 px wide");
    // Drawn widest first, so that where the curves coincide each shows
    // around the next; the legend's strokes are as wide.
    std::vector<std::string> widths;
    for (const char* id : {"curve-nli", "curve-bb", "curve-midpoint"}) {
        widths.push_back(svg.All("polyline", id)[0]->attributes.at("stroke-width"));
    }
    EXPECT_EQ(widths, (std::vector<std::string>{"5", "3", "1"}));
    const auto legendStrokes = svg.All("line", "legend");
    ASSERT_EQ(legendStrokes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(legendStrokes[i]->attributes.at("stroke-width"), widths[i]);
}

TEST(SweepChart, SeriesAxesLegendAndCsv) {
    const std::string svgPath = TempPath("sweep.svg");
    const std::string csvPath = TempPath("sweep.csv");
    // Two inputs go into one chart, so the counts below tell what is merged (the series) from what
    // is kept apart (the CSV rows). A single run per measurement is enough, as no time is checked.
    const LabRun run =
        RunLab({"sweep", "--preset", "line", "--preset", "cusp", "--runs", "1", "--svg", svgPath, "--csv", csvPath});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");  // no progress line when standard error is not a terminal

    const Document svg = ParseXml(ReadWhole(svgPath));
    ASSERT_TRUE(svg.wellFormed);
    int series = 0;
    int bounds = 0;
    PointList midpointError;
    PointList midpointBound;
    int axisTitles = 0;
    for (const Element& e : svg.elements) {
        if (e.name == "polyline" && e.attributes.count("class") && e.attributes.at("class") == "series") {
            ++series;
            // One point for each detail level from 1 to 9.
            EXPECT_EQ(PolylinePoints(e).size(), 9u);
            // Midpoint has a series in both panels. The empty() test keeps the first one met, from
            // the error panel, which is the one the bound can be compared with.
            if (e.attributes.at("data-algorithm") == "midpoint" && midpointError.empty()) midpointError = PolylinePoints(e);
        }
        if (e.name == "polyline" && e.attributes.count("class") && e.attributes.at("class") == "bound") {
            // Midpoint subdivision's bound, beside its measurement and above it.
            ++bounds;
            EXPECT_EQ(e.attributes.at("data-algorithm"), "midpoint");
            midpointBound = PolylinePoints(e);
            EXPECT_EQ(midpointBound.size(), 9u);
        }
        axisTitles += e.name == "text" && e.text == "detail level" ? 1 : 0;
    }
    // The count does not grow with the inputs: two presets still give 3 * 2 = 6 series.
    EXPECT_EQ(series, 6);  // three algorithms in each of the two panels
    EXPECT_EQ(bounds, 1);
    ASSERT_EQ(midpointError.size(), midpointBound.size());
    // SVG's y axis points down, so a bound at or above the error on the chart has the smaller or
    // equal y.
    for (std::size_t i = 0; i < midpointBound.size(); ++i) EXPECT_LE(midpointBound[i].y, midpointError[i].y) << i;
    EXPECT_EQ(axisTitles, 2);
    EXPECT_EQ(svg.All("text", "legend").size(), 4u);

    std::istringstream csv(ReadWhole(csvPath));
    std::string header;
    std::getline(csv, header);
    std::string expected = "input";
    // The expected header is built from the report's own column list, so a new column needs no
    // change here.
    for (const std::string& column : lab::ResultColumns()) expected += "," + column;
    EXPECT_EQ(header, expected);
    int rows = 0;
    for (std::string line; std::getline(csv, line);) ++rows;
    // Two inputs, three algorithms and nine detail levels: 54 rows after the header. Unlike the
    // chart's series, the rows keep the inputs apart.
    EXPECT_EQ(rows, 2 * 3 * 9);
}

// An input's name is text from outside: quoted in the CSV as RFC 4180 says
// (its comma no extra field), escaped in the SVG (which stays well-formed).
TEST(SweepChart, InputNameQuotedAndEscaped) {
    const std::string name = TempPath("a,b\"c<&d.txt");
    // Creates the input under the very path that TempPath gave for this name; the test relies on
    // the two helpers agreeing. The comma and quote try the CSV's quoting, the < and & the XML
    // escaping.
    TempFile("a,b\"c<&d.txt", "0 0\n100 300\n200 0\n");
    const std::string svgPath = TempPath("named.svg");
    const std::string csvPath = TempPath("named.csv");
    const LabRun run = RunLab({"sweep", name, "--runs", "1", "--svg", svgPath, "--csv", csvPath});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream csv(ReadWhole(csvPath));
    std::string header;
    std::getline(csv, header);
    std::string quoted = "\"";
    // Inside a quoted field each quote is doubled, so the name's end b"c<&d.txt becomes
    // b""c<&d.txt. The closing quote and separating comma are added after the loop, which makes
    // the whole first field one prefix to compare.
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += "\",";
    int rows = 0;
    for (std::string line; std::getline(csv, line); ++rows) {
        // ASSERT rather than EXPECT: the substr on the next line throws if the row is shorter than
        // the prefix.
        ASSERT_EQ(line.substr(0, quoted.size()), quoted);
        const std::string rest = line.substr(quoted.size());
        // The prefix already took the first separator, so the rest of a row must hold one comma
        // fewer than the header. An unquoted comma from the name would shift this count.
        EXPECT_EQ(std::count(rest.begin(), rest.end(), ','), std::count(header.begin(), header.end(), ',') - 1);
    }
    EXPECT_EQ(rows, 27);
    const Document svg = ParseXml(ReadWhole(svgPath));
    ASSERT_TRUE(svg.wellFormed);
    bool titled = false;
    // The raw name is searched for, since the parser has already turned the entities back into
    // characters.
    for (const Element& e : svg.elements) titled = titled || (e.name == "text" && e.text.find(name) != std::string::npos);
    EXPECT_TRUE(titled);
}

// Against the curve points, both panels are log-log and each point is one
// detail level at compare's curve points and Hausdorff distance; against the
// time, the error panel alone.
TEST(SweepChart, AgainstPointsAndTime) {
    // Supplies the reference values: three algorithms at nine levels make 27 results, in the order
    // the chart's dots are expected to follow.
    const LabRun compare = RunLab({"compare", "--preset", "loop", "--detail", "1-9", "--runs", "1", "--format", "json"});
    ASSERT_EQ(compare.exitCode, 0) << compare.err;
    const nlohmann::json results = nlohmann::json::parse(compare.out)["results"];
    for (const char* x : {"points", "time"}) {
        const std::string svgPath = TempPath(std::string("sweep-") + x + ".svg");
        const LabRun run = RunLab({"sweep", "--preset", "loop", "--runs", "1", "--x", x, "--svg", svgPath});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const Document svg = ParseXml(ReadWhole(svgPath));
        ASSERT_TRUE(svg.wellFormed);
        std::vector<const Element*> dots;
        int logAxes = 0;
        for (const Element& e : svg.elements) {
            // Only circles that carry data-x stand for measurements; any other circle is passed
            // over.
            if (e.name == "circle" && e.attributes.count("data-x")) dots.push_back(&e);
            logAxes += e.name == "text" && e.text.find("(log scale)") != std::string::npos ? 1 : 0;
        }
        const bool points = std::string(x) == "points";
        // Two panels with two logarithmic axes each give 4; the single panel against time gives 2.
        // The dots follow the same split: 2 * 27 = 54, or 27.
        EXPECT_EQ(logAxes, points ? 4 : 2) << x;
        // The error panel comes first: its dots in compare's order.
        ASSERT_EQ(dots.size(), points ? 54u : 27u) << x;
        for (std::size_t i = 0; i < 27; ++i) {
            // Two separate runs are compared for equality, so the distance must come out the same
            // each time and data-y must carry enough digits to give back the same double.
            EXPECT_EQ(std::stod(dots[i]->attributes.at("data-y")), results[i]["hausdorff_max_px"].get<double>()) << i;
            const double xValue = std::stod(dots[i]->attributes.at("data-x"));
            if (points) {
                EXPECT_EQ(xValue, results[i]["curve_points"].get<double>()) << i;
            } else {
                // Times differ from run to run, so nothing can be compared with the earlier
                // results; a logarithmic axis does need them above zero.
                EXPECT_GT(xValue, 0.0) << i;
            }
        }
    }
    // An axis name that sweep does not know is refused with exit code 2.
    const LabRun bad = RunLab({"sweep", "--preset", "loop", "--x", "level"});
    EXPECT_EQ(bad.exitCode, 2);
}

// The error map's segments are the drawn polyline's, each coloured by its
// distance on one logarithmic scale; the largest distance is the polyline's
// side of compare's Hausdorff distance, so within it (and the two
// enclosures' widths) and close to it. With
// --all, three panels of 640 pixels share the scale and one legend.
TEST(ErrorMapSvg, SegmentsColouredByCompareDistances) {
    const LabRun compare = RunLab({"compare", "--preset", "loop", "--detail", "4", "--runs", "1", "--format", "json"});
    ASSERT_EQ(compare.exitCode, 0) << compare.err;
    const nlohmann::json results = nlohmann::json::parse(compare.out)["results"];
    const Document svg = RenderSvg({"--preset", "loop", "--detail", "4", "--error-map", "--all"});
    ASSERT_TRUE(svg.wellFormed);
    EXPECT_EQ(svg.elements[0].attributes.at("width"), "1920");

    std::vector<double> all;
    std::vector<std::pair<double, std::string>> coloured;
    // Must stay in the order of compare's results, because k indexes both; the check on
    // "algorithm" below catches a change.
    const char* names[] = {"nli", "bb", "midpoint"};
    for (int k = 0; k < 3; ++k) {
        const std::string name = names[k];
        EXPECT_EQ(results[k]["algorithm"], name);
        // Each panel puts its algorithm's name before its group ids, so the NLI curve is in
        // "nli-curve-nli" and its markers in "nli-markers".
        const auto segments = svg.All("polyline", name + "-curve-" + name);
        // A polyline of n points has n - 1 segments, each drawn as its own two-point polyline so
        // that it can have its own colour.
        ASSERT_EQ(segments.size() + 1, results[k]["curve_points"].get<std::size_t>()) << name;
        lab::RenderOptions options;
        options.algorithm = k == 0 ? NLI : k == 1 ? BBForm : MidpointSubdivision;
        options.detail = 4;
        const PointList drawn = lab::BuildScene(lab::PresetPoints("loop", 1), options).curves[0].points;
        double largest = 0.0;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            ExpectSamePoints(PolylinePoints(*segments[i]), {drawn[i], drawn[i + 1]}, name + " segment");
            const double d = std::stod(segments[i]->attributes.at("data-distance-px"));
            largest = std::max(largest, d);
            all.push_back(d);
            coloured.push_back({d, segments[i]->attributes.at("stroke")});
        }
        const double hausdorff = results[k]["hausdorff_max_px"];
        const double accuracy = results[k]["hausdorff_accuracy_px"];
        EXPECT_LE(largest, hausdorff + 2.0 * accuracy) << name;
        // Not an equality: the Hausdorff distance also counts how far the true curve strays from
        // the polyline, which can be slightly more than what the segments show.
        EXPECT_GT(largest, 0.99 * hausdorff) << name;
        EXPECT_EQ(svg.All("rect", name + "-markers").size(), 4u);
    }
    // Fitted over the distances of all three panels together. A scale for each panel would give
    // one distance different colours, and the stroke comparison would fail.
    const lab::ColourScale scale = lab::FitColourScale(all);
    for (const auto& [d, stroke] : coloured) EXPECT_EQ(stroke, lab::SvgColour(lab::ScaleColour(scale, d))) << d;

    // One legend, in the first panel: a title, then a line a decade from the
    // largest to the smallest.
    EXPECT_TRUE(svg.All("text", "bb-legend").empty());
    const auto legend = svg.All("text", "nli-legend");
    ASSERT_GE(legend.size(), 3u);
    EXPECT_EQ(legend[0]->text, "distance from the true curve");
    EXPECT_DOUBLE_EQ(scale.highPx, 10.0);  // the largest distance is 1.15 px
    EXPECT_EQ(legend[1]->text, "10 px");
    // The title, one line for each decade and one more for the far end: from 10 down to 0.001 is
    // four decades, so 2 + 4 = 6 lines. lround absorbs the rounding error of the logarithm.
    EXPECT_EQ(legend.size(), 2u + static_cast<std::size_t>(std::lround(std::log10(scale.highPx / scale.lowPx))));
    EXPECT_EQ(legend.back()->text, "0.001 px and less");  // BB-Form's last segment is a hair long
    std::vector<std::string> titles;
    for (const Element& e : svg.elements) {
        if (e.attributes.count("id") && e.attributes.at("id").find("-title") != std::string::npos) titles.push_back(e.text);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"NLI, detail 4", "BB-Form, detail 4", "Midpoint Subdivision, detail 4"}));
}

TEST(ErrorMapScale, DecadesAndColours) {
    // The ends are widened to powers of ten: 1.5 goes up to 10 and 0.003 down to 0.001. The zero
    // has no logarithm and does not pull the low end down.
    const lab::ColourScale scale = lab::FitColourScale({0.0, 0.003, 0.2, 1.5});
    EXPECT_DOUBLE_EQ(scale.lowPx, 0.001);
    EXPECT_DOUBLE_EQ(scale.highPx, 10.0);
    EXPECT_EQ(lab::SvgColour(lab::ScaleColour(scale, 0.0)), "rgb(0,0,255)");    // a zero at the low end
    EXPECT_EQ(lab::SvgColour(lab::ScaleColour(scale, 0.001)), "rgb(0,0,255)");  // blue
    // The five colours lie one decade apart on this four-decade scale: 0.01 is a quarter of the
    // way from 0.001 to 10 in logarithms, 0.1 is half way and 1 three quarters.
    EXPECT_EQ(lab::SvgColour(lab::ScaleColour(scale, 0.01)), "rgb(0,255,255)");  // cyan
    EXPECT_EQ(lab::SvgColour(lab::ScaleColour(scale, 0.1)), "rgb(0,255,0)");     // green
    EXPECT_EQ(lab::SvgColour(lab::ScaleColour(scale, 1.0)), "rgb(255,255,0)");   // yellow
    EXPECT_EQ(lab::SvgColour(lab::ScaleColour(scale, 10.0)), "rgb(255,0,0)");    // red
    // Above the high end the colour stays at red, just as the zero stays at blue.
    EXPECT_EQ(lab::SvgColour(lab::ScaleColour(scale, 99.0)), "rgb(255,0,0)");
    // Distances all zero, or one alone: still a decade; at most four.
    EXPECT_LT(lab::FitColourScale({0.0}).lowPx, lab::FitColourScale({0.0}).highPx);
    // 1 is a power of ten already, so the high end stays there, and the low end moves a decade
    // below to leave a range that can be divided by.
    EXPECT_DOUBLE_EQ(lab::FitColourScale({1.0}).highPx, 1.0);
    EXPECT_DOUBLE_EQ(lab::FitColourScale({1.0}).lowPx, 0.1);
    // Four decades below the high end of 10 is 0.001, so the 1e-8 lies under the scale instead of
    // stretching it to nine decades.
    EXPECT_DOUBLE_EQ(lab::FitColourScale({1e-8, 1.5}).lowPx, 0.001);
}

}  // namespace

namespace {

// At the largest coordinates taken (2^127, of both signs) every figure is a
// number: no infinity, no NaN in the JSON, the chart or the error map, and
// each of them ends.
TEST(Extremes, LargestCoordinatesGiveNumbers) {
    // Each coordinate fits in a float, but the difference between the second and third points is
    // 2^127 + 2^127 = 2^128, just past the largest float. A subtraction done in float would
    // therefore give infinity.
    const std::string points = TempFile("extreme.txt",
                                        "0 0\n1.7014118e38 -1.7014118e38\n-1.7014118e38 1.7014118e38\n5 5\n");
    const LabRun compare = RunLab({"compare", points, "--detail", "1,9", "--runs", "1", "--format", "json"});
    ASSERT_EQ(compare.exitCode, 0) << compare.err;
    const nlohmann::json document = nlohmann::json::parse(compare.out);
    for (const nlohmann::json& result : document["results"]) {
        for (const auto& item : result.items()) {
            if (item.value().is_number()) {
                EXPECT_TRUE(std::isfinite(item.value().get<double>())) << item.key();
            }
        }
        // get throws when the value is not a number, so a distance written as null fails here even
        // though the loop above passes over it.
        EXPECT_GT(result["hausdorff_max_px"].get<double>(), 0.0);
    }
    const std::string chart = TempPath("extreme-sweep.svg");
    const std::string map = TempPath("extreme-map.svg");
    ASSERT_EQ(RunLab({"sweep", points, "--runs", "1", "--svg", chart}).exitCode, 0);
    ASSERT_EQ(RunLab({"render", points, "--error-map", "--all", "-o", map}).exitCode, 0);
    for (const std::string& path : {chart, map}) {
        const std::string svg = ReadWhole(path);
        EXPECT_TRUE(ParseXml(svg).wellFormed) << path;
        // A plain search through the whole file, titles and legend included, so no wording in the
        // chart or map may contain these letters in a row, as "information" would.
        EXPECT_EQ(svg.find("nan"), std::string::npos) << path;
        EXPECT_EQ(svg.find("inf"), std::string::npos) << path;
    }
}

// The accuracy chart: a cross (two strokes) per sample and algorithm, each
// algorithm's in its group, the two reference lines and the legend in words.
TEST(AccuracyChart, MarksReferenceLinesAndLegend) {
    const std::string path = TempPath("accuracy.svg");
    const LabRun run = RunLab({"render", "--preset", "cusp", "--accuracy", "-o", path});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Document svg = ParseXml(ReadWhole(path));
    ASSERT_TRUE(svg.wellFormed);
    // At detail 9 NLI (and the lab's own, at its parameters) has 36 samples
    // below 1 and the last point, BB-Form 63 and the last point.
    for (const char* algorithm : {"nli", "bb", "compensated", "vs"}) {
        const std::size_t samples = std::string(algorithm) == "bb" ? 64u : 37u;
        // Two strokes for each cross: 2 * 37 = 74 polylines, or 2 * 64 = 128 for BB-Form.
        EXPECT_EQ(svg.All("polyline", std::string("curve-") + algorithm).size(), 2u * samples) << algorithm;
    }
    EXPECT_EQ(svg.All("polyline", "reference-float").size(), 1u);
    EXPECT_EQ(svg.All("polyline", "reference-compensated").size(), 1u);
    std::string legend;
    // Joined with line breaks, so the check does not depend on the order of the entries and a
    // failure can print the whole legend.
    for (const Element* text : svg.All("text", "legend")) legend += text->text + "\n";
    for (const char* words : {"Relative error against condition, log-log, a cross a sample", "Compensated de Casteljau (lab only)",
                              "Volk-Schumaker (lab only)", "u times the condition number", "compensated's bound",
                              "across: condition number 1e0 to 1e1, a line a decade"}) {
        EXPECT_NE(legend.find(words), std::string::npos) << words << " in\n" << legend;
    }
    // One algorithm: its marks only, and no compensated line without it.
    const LabRun one = RunLab({"render", "--preset", "cusp", "--accuracy", "--algorithm", "bb", "-o", path});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    // The second run wrote over the same path, so the file has to be read again here; svg still
    // holds the first chart.
    const Document bb = ParseXml(ReadWhole(path));
    EXPECT_EQ(bb.All("polyline", "curve-bb").size(), 2u * 64u);
    EXPECT_TRUE(bb.All("polyline", "curve-nli").empty());
    EXPECT_TRUE(bb.All("polyline", "reference-compensated").empty());
    // Midpoint subdivision is refused for this chart with exit code 2.
    const LabRun midpoint = RunLab({"render", "--preset", "cusp", "--accuracy", "--algorithm", "midpoint", "-o", path});
    EXPECT_EQ(midpoint.exitCode, 2);
    // Without --accuracy the lab's own algorithms can't be chosen: "vs", drawn in the chart above,
    // is refused for an ordinary picture.
    const LabRun labOnly = RunLab({"render", "--preset", "cusp", "--algorithm", "vs", "-o", path});
    EXPECT_EQ(labOnly.exitCode, 2);
}

}  // namespace
