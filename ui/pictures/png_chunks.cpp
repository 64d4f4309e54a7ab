#include "ui/pictures/png_chunks.h"

#include <algorithm>
#include <array>

namespace pictures {
namespace {

constexpr std::size_t kSignatureBytes = 8;
constexpr std::size_t kLengthAndTypeBytes = 8;
constexpr std::size_t kChecksumBytes = 4;
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF;
constexpr std::uint64_t kMaxDeflateRatio = 1032;

std::uint32_t readBigEndian32(std::span<const std::uint8_t> bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

bool isType(std::span<const std::uint8_t> type, const char (&name)[5]) {
    return std::equal(type.begin(), type.end(), name);
}

} // namespace

std::optional<PngChunkLengths> walkPngChunks(std::span<const std::uint8_t> bytes,
                                             bool stopAtImageData) {
    PngChunkLengths lengths;
    std::size_t at = kSignatureBytes;
    while (at <= bytes.size() && bytes.size() - at >= kLengthAndTypeBytes) {
        const std::uint32_t length = readBigEndian32(bytes.subspan(at, 4));
        const auto type = bytes.subspan(at + 4, 4);
        const std::size_t left = bytes.size() - at - kLengthAndTypeBytes;
        if (length > kMaxChunkLength || length > left || left - length < kChecksumBytes) {
            return std::nullopt;
        }
        const bool isImageData = isType(type, "IDAT");
        if (isImageData) {
            lengths.imageDataBytes += length;
        }
        if ((isImageData && stopAtImageData) || isType(type, "IEND")) {
            break;
        }
        at += kLengthAndTypeBytes + length + kChecksumBytes;
    }
    return lengths;
}

bool imageDataCanHold(std::uint64_t imageDataBytes, std::uint64_t rawBits) {
    // Both stay far below 2^64: the file is in memory, the pixels are capped.
    return rawBits <= imageDataBytes * kMaxDeflateRatio * 8;
}

} // namespace pictures
