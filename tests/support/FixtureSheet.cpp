// Fixture sprite sheets: a grid image and a format-2 plist describing its cells.
#include "support/FixtureSheet.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "engine/render/Image.h"

namespace qptest {

// Builds a sprite sheet on disk from a list of frame names, without any art files. Names fill a
// near-square grid row by row, and each cell is flooded with a colour worked out from its index
// alone, so a test can recompute that colour and tell which frame it is looking at. One loop
// paints the pixels and gathers the plist entries, which keeps the rectangles in both in step. The
// PNG is written before the plist that names it.
eng::Color4B fixtureCellColor(size_t index) {
    // Spread hues by steps of the golden ratio so neighbouring cells differ clearly.
    double h = std::fmod(double(index) * 0.618033988749895, 1.0) * 6;
    // h lies between 0 and 6, so its whole part picks a hue sector and the remainder the ramp
    // within it. Index 1 gives h = 3.708: sector 3, f = 181, q = 74, hence the colour (0, 74,
    // 255).
    int sector = int(h);
    auto f = uint8_t(std::lround((h - sector) * 255));
    auto q = uint8_t(255 - f);
    // The shade steps down after each 37 indices (255, 215, 175, 135) and starts again at index
    // 148, to part hues that come round close to earlier ones.
    uint8_t shade = uint8_t(255 - (index / 37 % 4) * 40);
    eng::Color4B c;
    switch (sector) {
        case 0:
            c = {shade, f, 0, 255};
            break;
        case 1:
            c = {q, shade, 0, 255};
            break;
        case 2:
            c = {0, shade, f, 255};
            break;
        case 3:
            c = {0, q, shade, 255};
            break;
        case 4:
            c = {f, 0, shade, 255};
            break;
        default:
            c = {shade, 0, q, 255};
            break;
    }
    return c;
}

namespace {

// Escapes in a single pass over the input, so the ampersands it writes itself are not escaped a
// second time.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char ch : s) {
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
            default:
                out += ch;
        }
    }
    return out;
}

}  // namespace

std::string writeFixtureSheet(const std::string& dir, const std::string& plistName,
                              const std::vector<std::string>& frameNames, int width, int height) {
    if (frameNames.empty() || width <= 0 || height <= 0)
        throw std::invalid_argument("writeFixtureSheet: needs frames and a positive cell size");
    const int gap = 2;
    // Both counts round up to make room for a partly filled last row: 5 names give 3 columns and
    // (5 + 2) / 3 = 2 rows. With 10 x 8 cells the image is then 34 x 18, since gaps lie between
    // cells and not around them.
    const int columns = int(std::ceil(std::sqrt(double(frameNames.size()))));
    const int rows = int((frameNames.size() + size_t(columns) - 1) / size_t(columns));
    const int imageW = columns * width + (columns - 1) * gap, imageH = rows * height + (rows - 1) * gap;

    std::string base = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    std::string stem = plistName.substr(0, plistName.find_last_of('.'));
    std::string imageName = stem + ".png";

    // The zero fill leaves the gaps fully transparent.
    std::vector<uint8_t> rgba(size_t(imageW) * size_t(imageH) * 4, 0);
    std::string frames;
    for (size_t i = 0; i < frameNames.size(); ++i) {
        // In that 3-column grid index 4 falls in column 1, row 1, so its cell starts at (12, 10).
        int x0 = int(i) % columns * (width + gap), y0 = int(i) / columns * (height + gap);
        eng::Color4B c = fixtureCellColor(i);
        for (int y = y0; y < y0 + height; ++y)
            for (int x = x0; x < x0 + width; ++x) {
                uint8_t* p = &rgba[(size_t(y) * size_t(imageW) + size_t(x)) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        std::string size = "{" + std::to_string(width) + "," + std::to_string(height) + "}";
        frames += "    <key>" + xmlEscape(frameNames[i]) + "</key>\n    <dict>\n" +
                  "      <key>frame</key><string>{{" + std::to_string(x0) + "," + std::to_string(y0) + "}," +
                  size + "}</string>\n" + "      <key>offset</key><string>{0,0}</string>\n" +
                  "      <key>rotated</key><false/>\n" + "      <key>sourceColorRect</key><string>{{0,0}," +
                  size + "}</string>\n" + "      <key>sourceSize</key><string>" + size +
                  "</string>\n    </dict>\n";
    }
    eng::savePng(base + imageName, imageW, imageH, rgba);

    std::string plist = base + plistName;
    std::ofstream out(plist, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n  "
           "<key>frames</key>\n  <dict>\n"
        << frames << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
        << "    <key>format</key><integer>2</integer>\n"
        << "    <key>size</key><string>{" << imageW << "," << imageH << "}</string>\n"
        << "    <key>textureFileName</key><string>"
        << xmlEscape(imageName.substr(imageName.find_last_of('/') + 1))
        << "</string>\n  </dict>\n</dict>\n</plist>\n";
    // A failed open also leaves the stream in a failed state, so this one test covers opening and
    // writing.
    if (!out.flush()) throw std::runtime_error("writeFixtureSheet: cannot write " + plist);
    return plist;
}

}  // namespace qptest
