/*
 * Finds the pixel size of a PNG or JPEG from its leading bytes alone. read() picks the format by
 * signature and passes the bytes to readPng(), which uses fixed offsets, or readJpeg(), which
 * walks the marker segments. Both send the sides they find through checked(), so a returned size
 * has sides from 1 to 65536. Failures return nullopt with the reason in `error`.
 */
#include "engine/base/ImageHeader.h"

#include <cstdint>

namespace engine {
namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
// Larger than any texture a renderer takes; a damaged header cannot ask for more.
constexpr std::uint32_t kMaxSide = 1u << 16;

// Does no bounds check of its own: callers make sure that `at + count` stays within `bytes`.
std::uint32_t bigEndian(std::string_view bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The cast stops a byte above 0x7F from sign-extending over the higher bits where char is
        // signed. Bytes 01 00 give (1 << 8) | 0 = 256.
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

std::optional<Size> checked(std::uint32_t width, std::uint32_t height, const char* kind,
                            std::string& error) {
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        error = std::string(kind) + " header gives a size of " + std::to_string(width) + " x " +
                std::to_string(height);
        return std::nullopt;
    }
    return Size(static_cast<float>(width), static_cast<float>(height));
}

// Start-of-frame markers: every SOFn except DHT (C4), JPG (C8) and DAC (CC).
bool isFrameHeader(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers that stand alone, with no length after them.
bool hasNoLength(unsigned char marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

} // namespace

std::optional<ImageHeader::Info> ImageHeader::read(std::string_view head, std::string& error) {
    std::optional<Size> size;
    Format format = Format::Png;
    // substr() shortens itself to what is there, so a head of fewer than 8 bytes simply compares
    // unequal.
    if (head.substr(0, kPngSignature.size()) == kPngSignature) {
        size = readPng(head, error);
    } else if (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
               static_cast<unsigned char>(head[1]) == 0xD8) {
        format = Format::Jpeg;
        size = readJpeg(head, error);
    } else {
        error = "not a PNG or JPEG file";
    }
    if (!size) {
        return std::nullopt;
    }
    return Info{format, *size};
}

std::optional<Size> ImageHeader::readSize(std::string_view head, std::string& error) {
    std::optional<Info> info = read(head, error);
    if (!info) {
        return std::nullopt;
    }
    return info->size;
}

std::optional<Size> ImageHeader::readPng(std::string_view head, std::string& error) {
    // Signature, then the first chunk, which must be IHDR: length, type, width, height.
    if (head.size() < 24 || head.substr(12, 4) != "IHDR") {
        error = "PNG file without its IHDR header";
        return std::nullopt;
    }
    // Width starts at 16, after 8 bytes of signature, 4 of length and 4 of type; height starts at
    // 20 and ends at 24, hence the size check above.
    return checked(bigEndian(head, 16, 4), bigEndian(head, 20, 4), "PNG", error);
}

std::optional<Size> ImageHeader::readJpeg(std::string_view head, std::string& error) {
    // Starts past the two bytes FF D8 that read() has already matched.
    std::size_t at = 2;
    while (at + 1 < head.size()) {
        if (static_cast<unsigned char>(head[at]) != 0xFF) {
            error = "JPEG file damaged at byte " + std::to_string(at);
            return std::nullopt;
        }
        const auto marker = static_cast<unsigned char>(head[at + 1]);
        if (marker == 0xFF) {
            ++at; // fill byte before a marker
            continue;
        }
        if (marker == 0xD9) {
            break; // end of image before any frame
        }
        if (hasNoLength(marker)) {
            at += 2;
            continue;
        }
        if (at + 4 > head.size()) {
            break;
        }
        const std::uint32_t length = bigEndian(head, at + 2, 2);
        if (length < 2) {
            error = "JPEG file damaged at byte " + std::to_string(at);
            return std::nullopt;
        }
        if (isFrameHeader(marker)) {
            // Length, sample precision, height, width.
            if (at + 9 > head.size()) {
                break;
            }
            // Height is stored before width: marker (2), length (2) and precision (1) put it at
            // `at + 5`, with width at `at + 7`.
            return checked(bigEndian(head, at + 7, 2), bigEndian(head, at + 5, 2), "JPEG", error);
        }
        // The length counts its own two bytes but not the marker, so a segment at 2 with length 16
        // puts the next marker at 20. A jump beyond the head ends the loop and gives the error
        // below.
        at += 2 + length;
    }
    error =
        "JPEG file without a frame header in its first " + std::to_string(head.size()) + " bytes";
    return std::nullopt;
}

} // namespace engine
