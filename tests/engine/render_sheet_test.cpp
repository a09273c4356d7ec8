// Property-list reading and sprite-sheet loading: the frame formats, trimming and rotation records,
// sheet bookkeeping, and the errors a broken sheet produces.
#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "engine/base/Error.h"
#include "engine/platform/Plist.h"
#include "render_test_util.h"
#include "support/FixtureSheet.h"

using namespace eng;

namespace {

// Writes small property lists and pictures into the test's directory, loads them through the
// sprite frame cache and checks the frames or the errors that come out. Most tests compose a sheet
// from frame2 entries or raw XML, let writePlist wrap it into a complete file, and then hand the
// file name to the cache, which finds the image through the metadata. The cache is a singleton, so
// the frame counts checked here are right only if a test starts with it empty.
class SheetTest : public rendertest::RenderTest {
protected:
    // A single flat colour is enough, as the tests using this sheet compare rectangles and paths,
    // not pixels. The 64 x 64 size does matter: frame rectangles are checked against it when a
    // sheet loads.
    void SetUp() override {
        RenderTest::SetUp();
        writePng("sheet.png", 64, 64, [](int, int) { return Color4B(10, 20, 30, 255); });
    }
    // The fragments are pasted in without escaping, so they must already be well-formed key and
    // value pairs. Passing metadataXml replaces the whole default, the format entry included. The
    // stream is a temporary that closes at the end of its statement, so the file is complete on
    // disk before its path is returned.
    std::string writePlist(const std::string& name, const std::string& framesXml,
                           const std::string& metadataXml =
                               "<key>format</key><integer>2</integer>"
                               "<key>textureFileName</key><string>sheet.png</string>") {
        std::ofstream(dir / name)
            << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" << framesXml
            << "</dict><key>metadata</key><dict>" << metadataXml << "</dict></dict></plist>";
        return dir / name;
    }
    // One frame entry with the format 2 keys. The rect gives the upright width and height even
    // when rotated is true. The colorRect says where the kept pixels sit in the untrimmed picture,
    // measured from its top-left corner, while the offset is measured between centres with y
    // pointing up, so the two must agree.
    static std::string frame2(const std::string& name, const std::string& rect, const std::string& offset,
                              bool rotated, const std::string& colorRect, const std::string& sourceSize) {
        return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
               "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
               (rotated ? "<true/>" : "<false/>") + "<key>sourceColorRect</key><string>" + colorRect +
               "</string><key>sourceSize</key><string>" + sourceSize + "</string></dict>";
    }
    SpriteFrameCache& cache() { return *SpriteFrameCache::getInstance(); }
};

TEST_F(SheetTest, PlistValuesKeepTypesAndOrder) {
    PlistValue root = parsePlist(
        "<plist><dict><key>b</key><integer>-3</integer><key>a</key><real>2.5</real>"
        "<key>list</key><array><string>x</string><true/><dict/></array><key>flag</key><false/></dict></"
        "plist>",
        "test.plist");
    ASSERT_TRUE(root.isDict());
    ASSERT_EQ(root.entries().size(), 4u);
    EXPECT_EQ(root.entries()[0].first, "b");  // file order, not sorted
    EXPECT_EQ(root.find("b")->toNumber(), -3);
    EXPECT_EQ(root.find("a")->toNumber(), 2.5);
    EXPECT_FALSE(root.find("flag")->toBool());
    // An absent key gives a null pointer instead of an error, so a caller has to test the result
    // before using it.
    EXPECT_EQ(root.find("missing"), nullptr);
    const auto& items = root.find("list")->items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text(), "x");
    EXPECT_TRUE(items[1].toBool());
    EXPECT_TRUE(items[2].isDict());
    // Text that is no number parses without complaint and fails only here, when it is converted.
    EXPECT_THROW(items[0].toNumber(), std::invalid_argument);
}

TEST_F(SheetTest, MalformedPlistXmlIsAFormatErrorSayingWhat) {
    struct Case {
        const char* xml;
        // A fragment looked for inside what(), so the wording around it may change without
        // breaking the case. The path, in contrast, must match exactly.
        const char* message;
    };
    const Case cases[] = {
        {"<plist><dict><key>a</key>", "not XML"},
        {"<root><dict/></root>", "no <plist> element"},
        {"<plist><dict><key>a</key></dict></plist>", "key \"a\" has no value"},
        {"<plist><dict><key>a</key><color>red</color></dict></plist>", "unknown plist element <color>"},
        {"<plist><dict><string>x</string></dict></plist>", "where a <key> was expected"},
    };
    for (const Case& c : cases) {
        try {
            parsePlist(c.xml, "bad.plist");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.xml;
        } catch (const FormatError& e) {
            EXPECT_EQ(e.path(), "bad.plist");
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(SheetTest, FramesOfAllFormatsWithTrimmingAndRotation) {
    writePlist("units.plist",
               frame2("plain.png", "{{0,0},{16,16}}", "{0,0}", false, "{{0,0},{16,16}}", "{16,16}") +
                   frame2("trimmed.png", "{{16,0},{10,12}}", "{-3,2}", false, "{{2,2},{10,12}}", "{20,20}") +
                   frame2("rotated.png", "{{32,0},{20,8}}", "{0,0}", true, "{{0,0},{20,8}}", "{20,8}") +
                   // No offset key: derived from where the trimmed rectangle sits in the original.
                   "<key>derived.png</key><dict><key>frame</key><string>{ {0,20}, {4,6} }</string>"
                   "<key>sourceColorRect</key><string>{{1,0},{4,6}}</string>"
                   "<key>sourceSize</key><string>{8,8}</string></dict>");
    // The image is found by the bare name in the metadata, and the path check below shows that it
    // resolves to the file in the test's directory.
    cache().addSpriteFramesWithFile("units.plist");
    ASSERT_EQ(cache().getSpriteFrameCount(), 4u);

    SpriteFrame* plain = cache().getSpriteFrameByName("plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getName(), "plain.png");
    EXPECT_EQ(plain->getTexture()->getPath(), dir / "sheet.png");
    EXPECT_EQ(plain->getOriginalSize(), Size(16, 16));

    SpriteFrame* trimmed = cache().getSpriteFrameByName("trimmed.png");
    EXPECT_EQ(trimmed->getRect(), Rect(16, 0, 10, 12));
    // Agrees with the colour rectangle: the kept 10 x 12 pixels start at (2,2), so their centre is
    // (7,8) from the top-left, against (10,10) for the 20 x 20 original. That is 3 to the left
    // and, with y up, 2 higher.
    EXPECT_EQ(trimmed->getOffset(), Vec2(-3, 2));
    EXPECT_EQ(trimmed->getOriginalSize(), Size(20, 20));
    EXPECT_EQ(trimmed->getTrimmedRectInOriginal(), Rect(2, 2, 10, 12));

    SpriteFrame* rotated = cache().getSpriteFrameByName("rotated.png");
    EXPECT_TRUE(rotated->isRotated());
    EXPECT_EQ(rotated->getRect(), Rect(32, 0, 20, 8));  // upright size; it covers 8 x 20 texels

    SpriteFrame* derived = cache().getSpriteFrameByName("derived.png");
    // Worked out from the rectangle {{1,0},{4,6}} in an 8 x 8 original: the centre is at (3,3)
    // from the top-left and the original's at (4,4), which gives x = 3 - 4 = -1 and, with y up, y
    // = 4 - 3 = 1.
    EXPECT_EQ(derived->getOffset(), Vec2(-1, 1));
    EXPECT_EQ(derived->getTrimmedRectInOriginal(), Rect(1, 0, 4, 6));

    // Format 3 (with an alias) and format 0.
    writePlist(
        "three.plist",
        "<key>f3.png</key><dict><key>textureRect</key><string>{{40,40},{12,6}}</string>"
        "<key>spriteSize</key><string>{12,6}</string><key>spriteSourceSize</key><string>{14,10}</string>"
        "<key>spriteOffset</key><string>{1,-2}</string><key>textureRotated</key><true/>"
        "<key>aliases</key><array><string>alias.png</string></array></dict>",
        "<key>format</key><integer>3</integer><key>textureFileName</key><string>sheet.png</string>");
    writePlist(
        "zero.plist",
        "<key>f0.png</key><dict><key>x</key><integer>50</integer><key>y</key><integer>2</integer>"
        "<key>width</key><integer>6</integer><key>height</key><integer>4</integer>"
        "<key>offsetX</key><real>0.5</real><key>offsetY</key><real>-1</real>"
        "<key>originalWidth</key><integer>7</integer><key>originalHeight</key><integer>-6</integer></dict>",
        "<key>format</key><integer>0</integer>");  // no texture name: zero.png beside the plist
    // Has to exist before zero.plist is loaded. At 64 x 8 it holds the frame, which reaches x = 50
    // + 6 = 56 and y = 2 + 4 = 6.
    writePng("zero.png", 64, 8, [](int, int) { return Color4B(); });
    cache().addSpriteFramesWithFile("three.plist");
    cache().addSpriteFramesWithFile("zero.plist");
    SpriteFrame* f3 = cache().getSpriteFrameByName("f3.png");
    EXPECT_EQ(f3->getRect(), Rect(40, 40, 12, 6));
    EXPECT_TRUE(f3->isRotated());
    EXPECT_EQ(f3->getOffset(), Vec2(1, -2));
    EXPECT_EQ(f3->getOriginalSize(), Size(14, 10));
    // An alias is a second name for the same frame object, not a copy with equal values.
    EXPECT_EQ(cache().getSpriteFrameByName("alias.png"), f3);
    SpriteFrame* f0 = cache().getSpriteFrameByName("f0.png");
    EXPECT_EQ(f0->getRect(), Rect(50, 2, 6, 4));
    EXPECT_EQ(f0->getOffset(), Vec2(0.5f, -1));
    // The plist gives the original height as -6; the loader drops the sign.
    EXPECT_EQ(f0->getOriginalSize(), Size(7, 6));
    EXPECT_EQ(f0->getTexture()->getPath(), dir / "zero.png");
}

TEST_F(SheetTest, SheetsAreLoadedOnceAndRemovedByFile) {
    writePlist("a.plist",
               frame2("shared.png", "{{0,0},{4,4}}", "{0,0}", false, "{{0,0},{4,4}}", "{4,4}") +
                   frame2("only_a.png", "{{4,0},{4,4}}", "{0,0}", false, "{{0,0},{4,4}}", "{4,4}"));
    // The shared frame sits at x = 8 here and at x = 0 in a.plist, so its origin tells which sheet
    // it came from.
    writePlist("b.plist", frame2("shared.png", "{{8,0},{4,4}}", "{0,0}", false, "{{0,0},{4,4}}", "{4,4}"));
    EXPECT_FALSE(cache().isSpriteFramesWithFileLoaded("a.plist"));
    cache().addSpriteFramesWithFile("a.plist");
    EXPECT_TRUE(cache().isSpriteFramesWithFileLoaded("a.plist"));
    SpriteFrame* fromA = cache().getSpriteFrameByName("shared.png");
    cache().addSpriteFramesWithFile("a.plist");  // loaded already: nothing is replaced
    // Compares pointers: a reload that built an equal new frame would fail here, and sprites
    // holding the old one would no longer match the cache.
    EXPECT_EQ(cache().getSpriteFrameByName("shared.png"), fromA);

    cache().addSpriteFramesWithFile("b.plist");  // the later sheet wins the shared name
    EXPECT_EQ(cache().getSpriteFrameByName("shared.png")->getRect().origin, Vec2(8, 0));
    // Both sheets list shared.png, but the name now belongs to b.plist. Removing by name alone
    // would take away b's frame as well, so removal has to consider which sheet a frame came from.
    cache().removeSpriteFramesFromFile("a.plist");
    EXPECT_FALSE(cache().isSpriteFramesWithFileLoaded("a.plist"));
    EXPECT_EQ(cache().getSpriteFrameByName("only_a.png"), nullptr);
    ASSERT_NE(cache().getSpriteFrameByName("shared.png"), nullptr);  // b's frame stays
    EXPECT_EQ(cache().getSpriteFrameByName("shared.png")->getRect().origin, Vec2(8, 0));

    // Frames added by hand are named by the cache; unused ones can be dropped.
    auto texture = TextureCache::getInstance()->addImage("sheet.png");
    cache().addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 2, 2)), "manual.png");
    EXPECT_EQ(cache().getSpriteFrameByName("manual.png")->getName(), "manual.png");
    // The extra reference is what marks this frame as used; shared.png has no such holder and is
    // expected to go.
    RefPtr<SpriteFrame> held = cache().getSpriteFrameByName("manual.png");
    // Must come before the removal: references still waiting in the pool would make frames look
    // used although nobody holds them.
    AutoreleasePool::getInstance().clear();
    cache().removeUnusedSpriteFrames();
    EXPECT_EQ(cache().getSpriteFrameByName("manual.png"), held.get());
    EXPECT_EQ(cache().getSpriteFrameByName("shared.png"), nullptr);
}

TEST_F(SheetTest, BrokenSheetsNameTheFileAndTheFaultAndAddNothing) {
    struct Case {
        const char* name;
        std::string frames;
        std::string metadata;
        std::string message;
    };
    // Placed first in each sheet below, so a loader that added frames as it read them would leave
    // this one behind and the count of zero would fail.
    const std::string good = frame2("ok.png", "{{0,0},{4,4}}", "{0,0}", false, "{{0,0},{4,4}}", "{4,4}");
    // Has no format entry, and the errors expected below still name the format 2 keys, so such a
    // sheet is read by the keys its frames carry.
    const std::string sheet = "<key>textureFileName</key><string>sheet.png</string>";
    // Each row breaks one thing: a size with one number, a letter as a coordinate, a rectangle
    // reaching 60 + 16 = 76 in a 64 x 64 image, a frame without any rectangle keys, and an unknown
    // format number.
    const Case cases[] = {
        {"rect.plist", good + frame2("bad.png", "{{0,0},{16}}", "{0,0}", false, "{{0,0},{4,4}}", "{4,4}"),
         sheet, "frame \"bad.png\", key \"frame\": bad rectangle text \"{{0,0},{16}}\""},
        {"offset.plist", good + frame2("bad.png", "{{0,0},{4,4}}", "{a,0}", false, "{{0,0},{4,4}}", "{4,4}"),
         sheet, "frame \"bad.png\", key \"offset\": bad point text \"{a,0}\""},
        {"outside.plist",
         good + frame2("big.png", "{{60,60},{16,16}}", "{0,0}", false, "{{0,0},{16,16}}", "{16,16}"), sheet,
         "frame \"big.png\" lies outside its image"},
        {"keys.plist", good + "<key>nokeys.png</key><dict><key>rotated</key><false/></dict>", sheet,
         "frame \"nokeys.png\": none of the keys"},
        {"format.plist", good, sheet + "<key>format</key><integer>9</integer>",
         "unsupported sheet format \"9\""},
    };
    for (const Case& c : cases) {
        std::string path = writePlist(c.name, c.frames, c.metadata);
        try {
            cache().addSpriteFramesWithFile(c.name);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const FormatError& e) {
            // The sheet was asked for by its short name, but the error carries the resolved path.
            EXPECT_EQ(e.path(), path);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(cache().getSpriteFrameCount(), 0u) << c.name;
        // A failed sheet must not be marked as loaded, or a later attempt would be skipped as
        // already done.
        EXPECT_FALSE(cache().isSpriteFramesWithFileLoaded(c.name));
    }

    std::ofstream(dir / "nodict.plist") << "<plist><dict><key>metadata</key><dict/></dict></plist>";
    std::ofstream(dir / "notxml.plist") << "frames = {}";
    // Spelling out std::pair in the first entry fixes the element type of the list; the second
    // entry is converted to it.
    for (auto [name, message] :
         {std::pair{"nodict.plist", "no \"frames\" dictionary"}, {"notxml.plist", "not XML"}}) {
        try {
            cache().addSpriteFramesWithFile(name);
            ADD_FAILURE() << name;
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }

    // Rotated, a 60 x 4 frame covers 4 x 60 texels, which fit the 64 x 64 image.
    writePlist("rotfits.plist",
               frame2("tall.png", "{{0,0},{60,4}}", "{0,0}", true, "{{0,0},{60,4}}", "{60,4}"));
    EXPECT_NO_THROW(cache().addSpriteFramesWithFile("rotfits.plist"));
    // Empties the cache again, so that the count of zero at the end speaks for the failing loads
    // that follow.
    cache().removeSpriteFrames();

    writePlist("noimage.plist", good, "<key>textureFileName</key><string>gone.png</string>");
    try {
        cache().addSpriteFramesWithFile("noimage.plist");
        ADD_FAILURE() << "loaded without its image";
    } catch (const FileError& e) {
        // The plist itself is sound here, so the error's path is that of the image, and the
        // message has to mention the plist that asked for it.
        EXPECT_EQ(e.path(), dir / "gone.png");
        EXPECT_NE(std::string(e.what()).find("noimage.plist"), std::string::npos) << e.what();
    }
    EXPECT_THROW(cache().addSpriteFramesWithFile("absent.plist"), FileError);
    EXPECT_EQ(cache().getSpriteFrameCount(), 0u);
}

TEST_F(SheetTest, FixtureSheetHelperWritesALoadableSheet) {
    std::string plist = qptest::writeFixtureSheet(dir.path(), "field_object.plist",
                                                  {"rock.png", "goal.png", "pad.png"}, 12, 10);
    cache().addSpriteFramesWithFile(plist);
    for (size_t i = 0; i < 3; ++i) {
        // The array is gone after this line, but name points to a string literal, which stays
        // valid.
        const char* name = std::array{"rock.png", "goal.png", "pad.png"}[i];
        SpriteFrame* frame = cache().getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_EQ(frame->getOriginalSize(), Size(12, 10));
        const Rect& r = frame->getRect();
        // Samples the middle of the frame, dividing by the texture's size because texelAt takes
        // coordinates from 0 to 1. Cell i must show colour i, which ties the order of the names to
        // the order of the cells.
        EXPECT_EQ(
            rendertest::texelAt(*frame->getTexture(), {(r.getMidX()) / frame->getTexture()->getPixelsWide(),
                                                       (r.getMidY()) / frame->getTexture()->getPixelsHigh()}),
            qptest::fixtureCellColor(i));
    }
    // If neighbouring cells shared a colour, the loop above could not notice swapped frames.
    EXPECT_NE(qptest::fixtureCellColor(0), qptest::fixtureCellColor(1));
}

}  // namespace
