/*
 * Tests decodeTileData by doing the reverse first: 32-bit tile ids become little-endian bytes, are
 * compressed or left plain, are written as base64 and then go to the decoder. The same six ids
 * pass through each compression, so the decoded list can be compared with its source. Rejected
 * input is checked through the error text, for wrong tile counts, cut streams and malformed CSV.
 */
#include "engine/tmx/TMXTileData.h"

#include <gtest/gtest.h>
#include <zlib.h>
#include <zstd.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

using Bytes = std::vector<unsigned char>;

// Shifts put the low byte first whatever the host's byte order: 0x80000002 becomes 02 00 00 80.
// Six ids give 24 bytes.
Bytes littleEndian(const std::vector<std::uint32_t>& gids) {
    Bytes out;
    for (std::uint32_t g : gids) {
        for (int shift = 0; shift < 32; shift += 8) {
            out.push_back(static_cast<unsigned char>(g >> shift));
        }
    }
    return out;
}

Bytes deflateBytes(const Bytes& in, int windowBits) {
    z_stream stream{};
    // windowBits selects the wrapper as well as the window size: 15 writes a zlib header, and
    // adding 16 writes a gzip one.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // The input is finished in a single deflate call, so the buffer must hold the worst case.
    // total_out then gives the length to keep.
    Bytes out(deflateBound(&stream, static_cast<uLong>(in.size())) + 32);
    stream.next_in = const_cast<unsigned char*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

Bytes compress(const Bytes& in, const std::string& kind) {
    if (kind == "zlib") {
        return deflateBytes(in, 15);
    }
    if (kind == "gzip") {
        return deflateBytes(in, 15 + 16);
    }
    if (kind == "zstd") {
        Bytes out(ZSTD_compressBound(in.size()));
        out.resize(ZSTD_compress(out.data(), out.size(), in.data(), in.size(), 3));
        return out;
    }
    // An empty kind ends up here and leaves the bytes uncompressed.
    return in;
}

// Wrapped in newlines and indentation the way Tiled saves it.
std::string base64(const Bytes& in) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out = "\n   ";
    for (std::size_t i = 0; i < in.size(); i += 3) {
        // Packs three bytes into 24 bits, read back as four 6-bit digits. A missing byte counts as
        // zero and its digit is written as '='. The 24 bytes of kGids fill 32 digits without
        // padding.
        const unsigned n = in[i] << 16 | (i + 1 < in.size() ? in[i + 1] << 8 : 0) |
                           (i + 2 < in.size() ? in[i + 2] : 0);
        out += digits[n >> 18 & 63];
        out += digits[n >> 12 & 63];
        out += i + 1 < in.size() ? digits[n >> 6 & 63] : '=';
        out += i + 2 < in.size() ? digits[n & 63] : '=';
    }
    return out + "\n  ";
}

// Includes an id with the top bit set and the largest 32-bit value, so a sign or width error in
// decoding would show.
const std::vector<std::uint32_t> kGids = {0, 1, 0x80000002u, 7, 0xFFFFFFFFu, 3};

TEST(TMXTileData, EachCompressionRoundTripsAndChecksItsLength) {
    for (const char* kind : {"", "zlib", "gzip", "zstd"}) {
        SCOPED_TRACE(kind);
        std::vector<std::uint32_t> gids;
        std::string error;
        const std::string exact = base64(compress(littleEndian(kGids), kind));
        ASSERT_TRUE(decodeTileData(exact, "base64", kind, kGids.size(), gids, error)) << error;
        EXPECT_EQ(gids, kGids);

        // One tile short, one tile too many.
        EXPECT_FALSE(decodeTileData(exact, "base64", kind, kGids.size() + 1, gids, error));
        EXPECT_EQ(error, "data holds 24 bytes, expected 28 (7 tiles)");
        EXPECT_FALSE(decodeTileData(exact, "base64", kind, kGids.size() - 1, gids, error));
        EXPECT_EQ(error, "data is longer than 20 bytes (5 tiles)");
    }
}

TEST(TMXTileData, TruncatedStreamsAreCorrupt) {
    // Uncompressed data is left out because a cut there makes it too short, which is a different
    // error.
    for (const char* kind : {"zlib", "gzip", "zstd"}) {
        SCOPED_TRACE(kind);
        Bytes packed = compress(littleEndian(kGids), kind);
        packed.resize(packed.size() / 2);
        std::vector<std::uint32_t> gids;
        std::string error;
        EXPECT_FALSE(decodeTileData(base64(packed), "base64", kind, kGids.size(), gids, error));
        EXPECT_NE(error.find(std::string(kind) + " data is corrupt"), std::string::npos) << error;
    }
}

TEST(TMXTileData, CsvAcceptsTiledLayoutAndRejectsSigns) {
    std::vector<std::uint32_t> gids;
    std::string error;
    ASSERT_TRUE(decodeTileData("\n0,1,2147483650,\n7 , 4294967295,3\n", "csv", "", 6, gids, error))
        << error;
    EXPECT_EQ(gids, (std::vector<std::uint32_t>{0, 1, 0x80000002u, 7, 0xFFFFFFFFu, 3}));
    EXPECT_FALSE(decodeTileData("0,1,-2,7,4,3", "csv", "", 6, gids, error));
    // Entries are counted from one, so the -2 at index 2 is entry 3.
    EXPECT_EQ(error, "csv entry 3 is not a tile id");
    EXPECT_FALSE(decodeTileData("0,1,2 7,4,3", "csv", "", 6, gids, error));
    EXPECT_EQ(error, "csv entry 3 is followed by '7'");
    EXPECT_FALSE(decodeTileData("0,1", "csv", "zlib", 2, gids, error));
    EXPECT_EQ(error, "csv data cannot be compressed");
}

} // namespace
