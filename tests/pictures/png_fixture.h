#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pictures::fixtures {

// A tiny PNG to write: rows of samples exactly as libpng takes them (bit-packed below 8 bits,
// big-endian at 16 bits), each row rowBytes() long.
struct PngPicture {
    int width = 0;
    int height = 0;
    int colourType = 0; // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<std::array<std::uint8_t, 3>> palette{}; // PNG_COLOR_TYPE_PALETTE only
    std::vector<std::uint8_t> paletteAlpha{};           // tRNS for palette pictures
    std::vector<std::uint8_t> samples{};
};

std::vector<std::uint8_t> encodePng(const PngPicture& picture);

// An RGBA, 8-bit PNG of the given pixels (R, G, B, A bytes, row-major).
std::vector<std::uint8_t> encodeRgbaPng(int width, int height, std::vector<std::uint8_t> rgba);

// The image data of a PNG, inflated: the filtered rows as libpng wrote them.
std::vector<std::uint8_t> inflatedImageData(const std::vector<std::uint8_t>& png);

// The PNG with its image data chunks replaced by `imageData` as it is, in chunks of
// `bytesPerChunk` (the last may be shorter).
std::vector<std::uint8_t> withImageData(const std::vector<std::uint8_t>& png,
                                        std::span<const std::uint8_t> imageData,
                                        std::size_t bytesPerChunk = 0x7FFFFFFF);

// The PNG with a chunk of `type` holding `data` after its header chunk.
std::vector<std::uint8_t> withChunkAfterHeader(const std::vector<std::uint8_t>& png,
                                               const std::string& type,
                                               std::span<const std::uint8_t> data);

// `bytes` as one zlib stream.
std::vector<std::uint8_t> deflated(std::span<const std::uint8_t> bytes);

// Writes a PNG length, size or checksum field.
void putBigEndian32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value);

// A 1 x 1 picture whose header says width x height, with a correct checksum: its image data holds
// far fewer pixels than the header claims.
std::vector<std::uint8_t> pngClaimingSize(std::uint32_t width, std::uint32_t height);

// The same at 4096 x 4096, with an image data chunk that claims 2^31 - 1 bytes, which would hold
// the pixels, in a file of about 70 bytes.
std::vector<std::uint8_t> pngImageDataLongerThanTheFile();

// A 4096 x 127 picture, one bit a pixel (65,151 bytes of filtered rows, 2 MiB decoded), whose
// image data chunk claims 2^31 - 1 bytes and whose data in the file is a zlib header and the
// start of an uncompressed block of 65,535 bytes: the file ends there, at 48 bytes. Taken at its
// word, the block holds every row.
std::vector<std::uint8_t> pngImageDataRunningPastTheFile();

} // namespace pictures::fixtures
