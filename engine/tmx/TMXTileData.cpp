/*
 * Decodes a layer's tile text into 32-bit gids. Csv is parsed straight into numbers; base64
 * becomes bytes, is decompressed if asked, and is then assembled four bytes at a time. The
 * decompressors get a buffer one byte larger than the expected size, so output of the wrong length
 * survives until the shared length checks in decodeBinary, which word the error. The output vector
 * means something only when the result is true.
 */
#include "engine/tmx/TMXTileData.h"

#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace engine {
namespace {

using Bytes = std::vector<unsigned char>;

// Returns the 6-bit value of a base64 character, or -1 for one outside the alphabet; padding and
// whitespace are handled by the caller.
int base64Digit(unsigned char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    return c == '/' ? 63 : -1;
}

// Tiled wraps the text in newlines and indentation: whitespace is skipped anywhere.
bool decodeBase64(const std::string& text, Bytes& out, std::string& error) {
    unsigned bits = 0;
    int held = 0;
    std::size_t padding = 0;
    for (unsigned char c : text) {
        if (std::isspace(c)) {
            continue;
        }
        if (c == '=') {
            ++padding;
            continue;
        }
        const int digit = base64Digit(c);
        // Once padding has begun, only more padding or whitespace may follow.
        if (digit < 0 || padding > 0) {
            error = "base64 data holds an invalid character";
            return false;
        }
        // Each character adds 6 bits and a byte leaves as soon as 8 are held. For "AQ==", 0 and 16
        // give 12 bits; the top 8 are the byte 1 and 4 bits remain. Older bits shifted out of the
        // top of `bits` have already been written.
        bits = (bits << 6) | static_cast<unsigned>(digit);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out.push_back(static_cast<unsigned char>((bits >> held) & 0xFF));
        }
    }
    // A complete text leaves 0, 2 or 4 bits over. Six left over means a lone last character, too
    // little for a byte. Missing padding is accepted.
    if (held >= 6 || padding > 2) {
        error = "base64 data is truncated";
        return false;
    }
    return true;
}

// windowBits 15 reads a zlib stream, 15 + 16 a gzip one. One byte of room beyond the
// expected size tells a stream that is too long from one that fits.
bool inflateBytes(const Bytes& in, int windowBits, std::size_t expected, Bytes& out,
                  std::string& error) {
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK) {
        error = "cannot start zlib";
        return false;
    }
    out.assign(expected + 1, 0);
    stream.next_in = const_cast<unsigned char*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&stream, Z_FINISH);
    // The count is taken before inflateEnd releases the stream. For a stream that is too long it
    // is expected + 1, which the caller sees as oversize.
    const std::size_t produced = stream.total_out;
    inflateEnd(&stream);
    // A full buffer means the stream is too long, which the length check reports.
    if (status != Z_STREAM_END && stream.avail_out != 0) {
        error = std::string(windowBits > 15 ? "gzip" : "zlib") + " data is corrupt (" +
                (stream.msg ? stream.msg : "incomplete stream") + ")";
        return false;
    }
    out.resize(produced);
    return true;
}

bool decompressZstd(const Bytes& in, std::size_t expected, Bytes& out, std::string& error) {
    // When the data does not fit, `out` keeps this size of expected + 1, and that is what makes
    // the caller's length check fail.
    out.assign(expected + 1, 0);
    const std::size_t produced = ZSTD_decompress(out.data(), out.size(), in.data(), in.size());
    if (ZSTD_isError(produced)) {
        if (ZSTD_getErrorCode(produced) == ZSTD_error_dstSize_tooSmall) {
            return true; // longer than expected: the length check reports it
        }
        error = std::string("zstd data is corrupt (") + ZSTD_getErrorName(produced) + ")";
        return false;
    }
    out.resize(produced);
    return true;
}

// Reads numbers separated by commas, with whitespace allowed around each. One trailing comma is
// accepted because the next round finds the end of the text; an empty entry, as in "1,,2", is an
// error.
bool decodeCsv(const std::string& text, std::size_t count, std::vector<std::uint32_t>& gids,
               std::string& error) {
    const char* p = text.c_str();
    while (true) {
        while (std::isspace(static_cast<unsigned char>(*p))) {
            ++p;
        }
        if (*p == '\0') {
            break;
        }
        // strtoull would accept a sign and wrap "-1" to a huge value, so the entry must start with
        // a digit.
        if (!std::isdigit(static_cast<unsigned char>(*p))) {
            error = "csv entry " + std::to_string(gids.size() + 1) + " is not a tile id";
            return false;
        }
        errno = 0;
        char* end = nullptr;
        const unsigned long long value = std::strtoull(p, &end, 10);
        // The full 32-bit range is valid because the top bits hold flips: 2147483649 is tile 1
        // flipped horizontally.
        if (errno == ERANGE || value > 0xFFFFFFFFull) {
            error = "csv entry " + std::to_string(gids.size() + 1) + " is out of range";
            return false;
        }
        gids.push_back(static_cast<std::uint32_t>(value));
        p = end;
        while (std::isspace(static_cast<unsigned char>(*p))) {
            ++p;
        }
        if (*p == ',') {
            ++p;
        } else if (*p != '\0') {
            // The entry is already stored here, so size() is its number counted from 1; the
            // messages above add 1 because theirs is not.
            error = "csv entry " + std::to_string(gids.size()) + " is followed by '" +
                    std::string(1, *p) + "'";
            return false;
        }
    }
    if (gids.size() != count) {
        error = "csv data holds " + std::to_string(gids.size()) + " tiles, expected " +
                std::to_string(count);
        return false;
    }
    return true;
}

bool decodeBinary(const std::string& text, const std::string& compression, std::size_t count,
                  std::vector<std::uint32_t>& gids, std::string& error) {
    Bytes raw;
    if (!decodeBase64(text, raw, error)) {
        return false;
    }
    // Each gid is stored as four bytes.
    const std::size_t expected = count * 4;
    Bytes inflated;
    if (compression == "zlib" || compression == "gzip") {
        if (!inflateBytes(raw, compression == "zlib" ? 15 : 15 + 16, expected, inflated, error)) {
            return false;
        }
    } else if (compression == "zstd") {
        if (!decompressZstd(raw, expected, inflated, error)) {
            return false;
        }
    } else if (compression.empty()) {
        inflated = std::move(raw);
    } else {
        error = "unknown compression \"" + compression + "\"";
        return false;
    }
    // Uncompressed data passes through these checks too. An exact length is what keeps the
    // indexing below inside the buffer.
    if (inflated.size() > expected) {
        error = "data is longer than " + std::to_string(expected) + " bytes (" +
                std::to_string(count) + " tiles)";
        return false;
    }
    if (inflated.size() < expected) {
        error = "data holds " + std::to_string(inflated.size()) + " bytes, expected " +
                std::to_string(expected) + " (" + std::to_string(count) + " tiles)";
        return false;
    }
    gids.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The lowest byte comes first, whatever the host's byte order: 05 00 00 80 becomes
        // 0x80000005, tile 5 with the horizontal flip. The casts come before the shifts so that a
        // high last byte does not overflow a signed int.
        const unsigned char* b = &inflated[i * 4];
        gids[i] = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                  static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
    return true;
}

} // namespace

bool decodeTileData(const std::string& text, const std::string& encoding,
                    const std::string& compression, std::size_t count,
                    std::vector<std::uint32_t>& gids, std::string& error) {
    // Old contents are dropped first, since the csv reader appends and compares the final size
    // with `count`.
    gids.clear();
    if (encoding == "csv") {
        if (!compression.empty()) {
            error = "csv data cannot be compressed";
            return false;
        }
        return decodeCsv(text, count, gids, error);
    }
    if (encoding == "base64") {
        return decodeBinary(text, compression, count, gids, error);
    }
    error = "unknown encoding \"" + encoding + "\"";
    return false;
}

} // namespace engine
