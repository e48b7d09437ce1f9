/*
 * Feeds hand-built PNG and JPEG heads to ImageHeader and checks the size, the format or the error
 * text that comes back. A JPEG is put together from a start marker, segments and a frame body, so
 * each case controls the lengths and byte positions the reader meets. The error string is passed
 * by reference and searched for the expected words when a read fails.
 */
#include "engine/base/ImageHeader.h"

#include "tests/support/PngHead.h"

#include <gtest/gtest.h>

#include <cstdint>

using engine::ImageHeader;
using engine::Size;
using testsupport::pngHead;

namespace {

// Takes ints so that values above 127 such as 0xFF need no cast where they are listed; each keeps
// its low 8 bits.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out += static_cast<char>(v);
    }
    return out;
}

// A JPEG segment: marker, then a length that counts itself.
std::string segment(int marker, const std::string& body) {
    // Written as two bytes, high one first: a body of 60000 bytes gives 60002, or EA 62. The body
    // may have at most 65533 bytes, or the high part no longer fits one byte.
    const int length = static_cast<int>(body.size()) + 2;
    return bytes({0xFF, marker, length >> 8, length & 0xFF}) + body;
}

// Height comes before width, the reverse of the arguments: 640 x 480 is written 01 E0 02 80.
std::string frame(int width, int height) {
    return bytes({8, height >> 8, height & 0xFF, width >> 8, width & 0xFF, 3});
}

const std::string kSoi = bytes({0xFF, 0xD8});

TEST(ImageHeader, SizesOfPngAndJpegHeaders) {
    struct Case {
        const char* what;
        std::string head;
        Size size;
    };
    const Case cases[] = {
        {"png", pngHead(1024, 1664), {1024, 1664}},
        {"baseline jpeg after APP0",
         kSoi + segment(0xE0, "JFIF") + segment(0xC0, frame(640, 480)),
         {640, 480}},
        {"progressive jpeg after a table, fill bytes and a restart",
         kSoi + segment(0xDB, std::string(65, '\0')) + bytes({0xFF, 0xFF, 0xD0}) +
             segment(0xC2, frame(300, 200)),
         {300, 200}},
        // A large metadata block before the frame: the walk skips it by its length.
        {"jpeg after 60 KB of EXIF",
         kSoi + segment(0xE1, std::string(60000, 'x')) + segment(0xC1, frame(2, 3)),
         {2, 3}},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<Size> size = ImageHeader::readSize(c.head, error);
        ASSERT_TRUE(size) << c.what << ": " << error;
        EXPECT_EQ(*size, c.size) << c.what;
    }
}

// A side may be 65536 pixels and no more, on either axis. A JPEG's sides are 16-bit, so
// only a PNG can ask for more.
TEST(ImageHeader, SidesReach65536AndNoFurther) {
    // The two largest values would be negative as signed 32-bit numbers; they must be refused and
    // still printed unsigned, 0xFFFFFFFF as 4294967295.
    const struct {
        std::uint32_t width, height;
        bool read;
    } cases[] = {
        {65536, 65536, true}, {65537, 1, false},       {1, 65537, false},       {65536, 1, true},
        {1, 65536, true},     {0x80000000u, 1, false}, {1, 0xFFFFFFFFu, false},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<Size> size = ImageHeader::readSize(pngHead(c.width, c.height), error);
        EXPECT_EQ(bool(size), c.read) << c.width << " x " << c.height << ": " << error;
        if (!c.read) {
            EXPECT_NE(error.find("PNG header gives a size of " + std::to_string(c.width) + " x " +
                                 std::to_string(c.height)),
                      std::string::npos)
                << error;
        }
    }
}

TEST(ImageHeader, TheSignatureNamesTheFormat) {
    std::string error;
    EXPECT_EQ(ImageHeader::read(pngHead(4, 4), error)->format, ImageHeader::Format::Png);
    EXPECT_EQ(ImageHeader::read(kSoi + segment(0xC0, frame(4, 4)), error)->format,
              ImageHeader::Format::Jpeg);
    EXPECT_FALSE(ImageHeader::read("<svg xmlns='http://www.w3.org/2000/svg'/>", error));
}

TEST(ImageHeader, DamagedOrForeignHeadersSayWhy) {
    struct Case {
        const char* what;
        std::string head;
        const char* error;
    };
    // The byte positions follow from the parts: 2 for the start marker, 2 for a segment's marker,
    // 2 for its length, then the body. A body of 100 makes 106 bytes, and after "JFIF" the stray
    // bytes begin at 2 + 2 + 2 + 4 = 10. A bad length is reported at the segment's own start, byte
    // 2.
    const Case cases[] = {
        {"empty", "", "not a PNG or JPEG file"},
        {"gif", "GIF89a", "not a PNG or JPEG file"},
        {"png cut short", pngHead(8, 8).substr(0, 20), "PNG file without its IHDR header"},
        {"png of no width", pngHead(0, 8), "PNG header gives a size of 0 x 8"},
        {"jpeg whose frame lies beyond the head", kSoi + segment(0xE1, std::string(100, 'x')),
         "JPEG file without a frame header in its first 106 bytes"},
        {"jpeg that ends before a frame", kSoi + bytes({0xFF, 0xD9}),
         "JPEG file without a frame header"},
        {"jpeg with garbage between segments", kSoi + segment(0xE0, "JFIF") + "zz",
         "JPEG file damaged at byte 10"},
        {"jpeg with a length below 2", kSoi + bytes({0xFF, 0xE0, 0, 1}),
         "JPEG file damaged at byte 2"},
        // The height is in the frame header; 0 means it comes later, which a header read
        // cannot know.
        {"jpeg of height 0", kSoi + segment(0xC0, frame(8, 0)),
         "JPEG header gives a size of 8 x 0"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ImageHeader::readSize(c.head, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

} // namespace
