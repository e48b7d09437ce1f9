#include "game/services/IconFile.h"

#include "tests/support/PngHead.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An icon may be 512 pixels on each side and no more, whichever side is the long one.
TEST(IconFile, EachSideReaches512AndNoFurther) {
    const struct {
        std::uint32_t width, height;
        bool icon;
    } cases[] = {
        {512, 512, true}, {512, 16, true}, {16, 512, true}, {513, 16, false}, {16, 513, false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(IconFile::isIcon(testsupport::pngHead(c.width, c.height), why), c.icon)
            << c.width << " x " << c.height;
        if (!c.icon) {
            EXPECT_EQ(why, "a picture of " + std::to_string(c.width) + " x " +
                               std::to_string(c.height) + " pixels, over 512 x 512");
        }
    }
}

} // namespace
