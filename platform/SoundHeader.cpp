/*
 * Measures how long a sound can last by walking the bytes of its file, without decoding any audio.
 * ReadSoundFile loads the bytes and passes them to ReadSoundHeader, which picks the WAV or the MP3
 * reader by the opening bytes and then applies the one length limit to either result. The WAV
 * reader works the length out from the chunk sizes, while the MP3 reader has to add up frame after
 * frame. A refusal travels back as an empty optional with its reason in the failure string.
 */
#include "platform/SoundHeader.h"

#include "platform/AssetLimits.h"

#include <cstdint>
#include <cstdio>

namespace {

// The caller must have checked that four bytes exist at this position, as indexing a string_view
// checks nothing. The bytes 24 08 00 00 give 0x0824, or 2084.
std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint32_t LittleEndian16(std::string_view bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]) | (std::uint32_t(static_cast<unsigned char>(bytes[at + 1])) << 8);
}

// ---------------------------------------------------------------- WAV

constexpr std::uint32_t formatPcm = 1;
constexpr std::uint32_t formatFloat = 3;
constexpr std::uint32_t formatExtensible = 0xFFFE;

struct WaveFormat {
    std::uint32_t tag = 0;
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t bits = 0;
};

// RIFF WAVE: every chunk must fit in the file; the fmt chunk and the data
// chunk's size give the length. Compressed formats decode to at least 4 bits
// per sample, so their length is bounded by that.
std::optional<SoundHeader> ReadWav(std::string_view bytes, std::string& failure)
{
    // The sum is made in 64 bits so that a claim near 4 GiB cannot wrap round to a small number
    // and pass the test below.
    const std::uint64_t riffEnd = std::uint64_t(LittleEndian32(bytes, 4)) + 8;
    if (riffEnd > bytes.size()) {
        failure = "WAV header claims " + std::to_string(riffEnd) + " bytes, the file holds " +
                  std::to_string(bytes.size());
        return std::nullopt;
    }
    std::optional<WaveFormat> format;
    std::size_t at = 12;
    while (at + 8 <= riffEnd) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint64_t size = LittleEndian32(bytes, at + 4);
        // Once this holds, the reads inside the chunk and the step to the next one stay within the
        // file.
        if (at + 8 + size > riffEnd) {
            failure = "WAV chunk \"" + std::string(id) + "\" claims " + std::to_string(size) +
                      " bytes, the file holds " + std::to_string(riffEnd - at - 8) + " after it";
            return std::nullopt;
        }
        // The reads below reach 16 bytes into the chunk, so a shorter fmt chunk is passed over and
        // leaves the format unset.
        if (id == "fmt " && size >= 16) {
            format = WaveFormat{LittleEndian32(bytes, at + 8) & 0xFFFF, LittleEndian16(bytes, at + 10),
                                LittleEndian32(bytes, at + 12), LittleEndian16(bytes, at + 22)};
        } else if (id == "data") {
            if (!format || format->channels == 0 || format->rate == 0) {
                failure = "WAV without a usable format before its data";
                return std::nullopt;
            }
            const bool plain = format->tag == formatPcm || format->tag == formatFloat || format->tag == formatExtensible;
            // The floor of 8 keeps a header that states 0 bits from causing a division by zero.
            const std::uint32_t bits = plain ? std::max<std::uint32_t>(format->bits, 8) : 4;
            // For example, 176400 bytes of 16-bit stereo are 176400 * 8 / (16 * 2) = 44100 frames,
            // one second at a rate of 44100.
            const double frames = double(size) * 8.0 / (double(bits) * format->channels);
            return SoundHeader{SoundHeader::Format::Wav, frames / format->rate};
        }
        // A chunk of 5 bytes moves the position by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    failure = "WAV without a data chunk";
    return std::nullopt;
}

// ---------------------------------------------------------------- MP3

struct Mp3Frame {
    std::size_t bytes = 0;       // 0: free format, length unknown
    int samples = 0;
    int rate = 0;
};

// The frame whose header starts at `at`, if it is one.
std::optional<Mp3Frame> Mp3FrameAt(std::string_view bytes, std::size_t at)
{
    static constexpr int bitrates[2][3][16] = {
        // MPEG-1: layer I, II, III
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
        // MPEG-2 and 2.5: layer I, II, III
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}};
    static constexpr int rates[3] = {44100, 48000, 32000};

    if (at + 4 > bytes.size()) return std::nullopt;
    const auto b1 = static_cast<unsigned char>(bytes[at + 1]);
    const auto b2 = static_cast<unsigned char>(bytes[at + 2]);
    if (static_cast<unsigned char>(bytes[at]) != 0xFF || (b1 & 0xE0) != 0xE0) return std::nullopt;
    const int version = (b1 >> 3) & 3;    // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layerBits = (b1 >> 1) & 3;  // 1: III, 2: II, 3: I
    const int bitrateIndex = b2 >> 4;
    const int rateIndex = (b2 >> 2) & 3;
    // Reserved values end here, before they could index past the three rates or give a layer of 4.
    if (version == 1 || layerBits == 0 || bitrateIndex == 15 || rateIndex == 3) return std::nullopt;

    const int layer = 4 - layerBits;
    const bool mpeg1 = version == 3;
    // The later MPEG versions halve and quarter the base rates: 44100 becomes 22050 for MPEG-2 and
    // 11025 for 2.5.
    const int rate = rates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const int kbps = bitrates[mpeg1 ? 0 : 1][layer - 1][bitrateIndex];
    const int padding = (b2 >> 1) & 1;
    Mp3Frame frame;
    frame.rate = rate;
    frame.samples = layer == 1 ? 384 : (layer == 3 && !mpeg1) ? 576 : 1152;
    if (kbps > 0) {
        frame.bytes = layer == 1 ? std::size_t((12 * kbps * 1000 / rate + padding) * 4)
                                 : std::size_t(frame.samples / 8 * kbps * 1000 / rate + padding);
    }
    return frame;
}

// Tags written before the first frame: ID3v2, possibly more than one.
std::size_t SkipId3(std::string_view bytes)
{
    std::size_t at = 0;
    // The length test must come first: a tag may claim more than the file holds, and substr throws
    // when it starts past the end.
    while (at + 10 <= bytes.size() && bytes.substr(at, 3) == "ID3") {
        std::size_t size = 0;
        // Each size byte carries seven bits, so 00 00 02 01 means 2 * 128 + 1 = 257.
        for (std::size_t i = 6; i < 10; ++i) size = (size << 7) | (static_cast<unsigned char>(bytes[at + i]) & 0x7F);
        const bool footer = (static_cast<unsigned char>(bytes[at + 5]) & 0x10) != 0;
        at += 10 + size + (footer ? 10 : 0);
    }
    return at;
}

// Adds up the frames the way a decoder finds them: frame after frame, and
// past anything else byte by byte to the next frame header.
std::optional<SoundHeader> ReadMp3(std::string_view bytes, std::string& failure)
{
    double seconds = 0.0;
    std::size_t frames = 0;
    std::size_t at = SkipId3(bytes);
    // Counting stops as soon as the limit is passed, since the caller refuses the sound anyway;
    // the total is then only a lower bound.
    while (at + 4 <= bytes.size() && seconds <= maxSoundSeconds) {
        const std::optional<Mp3Frame> frame = Mp3FrameAt(bytes, at);
        if (!frame) {
            ++at;
            continue;
        }
        ++frames;
        seconds += double(frame->samples) / frame->rate;
        // A free-format frame has 0 bytes here, so the search goes on from the next byte; the
        // position must always advance or the loop would not end.
        at += frame->bytes > 4 ? frame->bytes : 1;
    }
    if (frames == 0) {
        failure = "MP3 without a single frame";
        return std::nullopt;
    }
    return SoundHeader{SoundHeader::Format::Mp3, seconds};
}

bool LooksLikeMp3(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "ID3") return true;
    return Mp3FrameAt(bytes, 0).has_value();
}

std::string Minutes(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f minutes", seconds / 60.0);
    return text;
}

}  // namespace

std::optional<SoundHeader> ReadSoundHeader(std::string_view bytes, std::string& failure)
{
    std::optional<SoundHeader> header;
    // ReadWav reads the size field at offset 4 unchecked and relies on this test for at least 12
    // bytes.
    if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE") {
        header = ReadWav(bytes, failure);
    } else if (LooksLikeMp3(bytes)) {
        header = ReadMp3(bytes, failure);
    } else {
        failure = bytes.empty() ? "empty file, not a sound" : "not a WAV or MP3 sound";
    }
    if (!header) return std::nullopt;
    if (header->seconds > maxSoundSeconds) {
        failure = "sound of " + (header->seconds > 1e6 ? std::string("days") : Minutes(header->seconds)) +
                  " or more is longer than the game plays (at most " + Minutes(maxSoundSeconds) + ")";
        return std::nullopt;
    }
    return header;
}

AssetFile ReadSoundFile(const std::string& path)
{
    AssetFile file = ReadAssetFile(path, maxSoundFileBytes);
    // A refused sound loses its bytes but keeps the reason in failure, so callers see it much like
    // a file that could not be read.
    if (file.Read() && !ReadSoundHeader(file.bytes, file.failure)) file.bytes.clear();
    return file;
}
