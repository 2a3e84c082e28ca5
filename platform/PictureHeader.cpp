/*
 * Works out a picture's format and size from its first bytes and holds them against the limits in
 * AssetLimits.h, without decoding pixels. ReadPictureFile loads the file, ReadPictureHeader picks
 * the PNG or JPEG reader by signature, and both readers hand their size back to the same checks. A
 * refusal travels as text in failure, which stays untouched on success.
 */
#include "platform/PictureHeader.h"

#include "platform/AssetLimits.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::string_view pngSignature{"\x89PNG\r\n\x1a\n", 8};

// Does not check bounds: the caller makes sure that four bytes from at exist.
std::uint32_t BigEndian32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint32_t BigEndian16(std::string_view bytes, std::size_t at)
{
    return (std::uint32_t(static_cast<unsigned char>(bytes[at])) << 8) | static_cast<unsigned char>(bytes[at + 1]);
}

// PNG: the signature, then the IHDR chunk with width and height.
std::optional<PictureHeader> ReadPng(std::string_view bytes, std::string& failure)
{
    // 24 bytes cover the signature (8), the chunk's length and type (4 each), then width at 16 and
    // height at 20.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") {
        failure = "PNG without its IHDR header";
        return std::nullopt;
    }
    PictureHeader header;
    header.format = PictureHeader::Format::Png;
    // Kept unsigned until capped: 0x80000000 cast straight to int would turn negative and be
    // refused as having no area instead of as too large.
    const std::uint32_t width = BigEndian32(bytes, 16);
    const std::uint32_t height = BigEndian32(bytes, 20);
    // Past the limit either way; the size check below names it.
    header.width = static_cast<int>(std::min<std::uint32_t>(width, INT32_MAX));
    header.height = static_cast<int>(std::min<std::uint32_t>(height, INT32_MAX));
    return header;
}

// A JPEG marker with no length after it.
bool StandsAlone(unsigned char marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

// A start-of-frame marker (SOF0..SOF15 but DHT, JPG and DAC), which holds the size.
bool StartsFrame(unsigned char marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// JPEG: the segments after the start of image, up to the first frame header.
std::optional<PictureHeader> ReadJpeg(std::string_view bytes, std::string& failure)
{
    // Starts behind the two bytes of the start-of-image marker.
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) break;
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xFF) {  // fill byte
            // Moves one byte only, since the next 0xFF may be the one that begins the marker.
            ++at;
            continue;
        }
        if (StandsAlone(marker)) {
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) break;  // scan data or end of image before any frame
        const std::uint32_t length = BigEndian16(bytes, at + 2);
        if (StartsFrame(marker)) {
            // Eight is the length field (2), precision (1), height (2), width (2) and component
            // count (1), so the reads up to at + 8 stay inside the segment and the file.
            if (length < 8 || at + 2 + length > bytes.size()) break;
            PictureHeader header;
            header.format = PictureHeader::Format::Jpeg;
            header.height = static_cast<int>(BigEndian16(bytes, at + 5));
            header.width = static_cast<int>(BigEndian16(bytes, at + 7));
            return header;
        }
        if (length < 2) break;
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16 is
        // followed by one at 20.
        at += 2 + length;
    }
    failure = "JPEG without a frame header";
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(std::string_view bytes, std::string& failure)
{
    std::optional<PictureHeader> header;
    // substr shortens itself on a small file, so a file under eight bytes just fails to match.
    if (bytes.substr(0, 8) == pngSignature) {
        header = ReadPng(bytes, failure);
    } else if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xFF\xD8\xFF") {
        header = ReadJpeg(bytes, failure);
    } else {
        failure = bytes.empty() ? "empty file, not a picture" : "not a PNG or JPEG picture";
    }
    if (!header) return std::nullopt;

    const std::string size = std::to_string(header->width) + " x " + std::to_string(header->height);
    // A JPEG frame header may legally give height 0 and state it later in the file; such a picture
    // is refused here too.
    if (header->width <= 0 || header->height <= 0) {
        failure = "picture of " + size + " pixels has no area";
        return std::nullopt;
    }
    // Both limits matter: 8192 x 512 is exactly 4,194,304 pixels and passes, while 8192 x 8192
    // keeps to the side limit but has too many pixels.
    if (header->width > maxPictureSide || header->height > maxPictureSide ||
        std::int64_t(header->width) * header->height > maxPicturePixels) {
        failure = "picture of " + size + " pixels is larger than the game reads (at most " +
                  std::to_string(maxPictureSide) + " a side and " + std::to_string(maxPicturePixels) + " pixels)";
        return std::nullopt;
    }
    return header;
}

AssetFile ReadPictureFile(const std::string& path)
{
    AssetFile file = ReadAssetFile(path, maxPictureFileBytes);
    // The reason goes straight into file.failure, which turns Read() false; the bytes are dropped
    // so that a refused file carries no content.
    if (file.Read() && !ReadPictureHeader(file.bytes, file.failure)) file.bytes.clear();
    return file;
}
