/*
 * Checks a PNG held in memory before libpng reads it: walkPngChunks steps from chunk to chunk by
 * each chunk's claimed length and collects the image data spans. imageDataInflatesTo then feeds
 * those spans in order to one Inflater. The Inflater keeps its zlib stream across calls, so the
 * spans inflate as one stream, and it counts the output while overwriting a single scratch buffer.
 */
#include "ui/pictures/png_chunks.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace pictures {
namespace {

constexpr std::size_t kSignatureBytes = 8;
constexpr std::size_t kLengthAndTypeBytes = 8;
constexpr std::size_t kChecksumBytes = 4;
// PNG lengths are 31-bit, so a larger value marks a broken chunk.
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF;
// Inflated bytes are counted and dropped: one libpng row buffer's worth at a time.
constexpr std::size_t kScratchBytes = 16 * 1024;

std::uint32_t readBigEndian32(std::span<const std::uint8_t> bytes) {
    // Big-endian: bytes 00 00 00 0D give 13.
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// The type span holds four bytes, so only the four letters are compared and the terminating NUL of
// `name` is not.
bool isType(std::span<const std::uint8_t> type, const char (&name)[5]) {
    return std::equal(type.begin(), type.end(), name);
}

// A zlib inflate stream that ends itself.
class Inflater {
public:
    // When init fails, ready_ stays false and every inflateSome returns nullopt.
    Inflater() { ready_ = inflateInit(&stream_) == Z_OK; }
    ~Inflater() {
        if (ready_) {
            inflateEnd(&stream_);
        }
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Inflates `in` (at most 2^31 - 1 bytes, a chunk's data) until it is used up, `wanted`
    // bytes are out, or the stream ends or breaks; returns the bytes out, or nullopt on a broken
    // stream.
    std::optional<std::uint64_t> inflateSome(std::span<const std::uint8_t> in,
                                             std::uint64_t wanted) {
        if (!ready_) {
            return std::nullopt;
        }
        stream_.next_in = const_cast<Bytef*>(in.data());
        stream_.avail_in = static_cast<uInt>(in.size());
        std::uint64_t out = 0;
        while (out < wanted && !ended_) {
            stream_.next_out = scratch_.data();
            // The output is capped at what is still wanted, so the count stops exactly there: for
            // wanted 40000, the rounds give 16384, 16384 and 7232 bytes.
            stream_.avail_out =
                static_cast<uInt>(std::min<std::uint64_t>(kScratchBytes, wanted - out));
            const uInt offered = stream_.avail_out;
            const int status = inflate(&stream_, Z_NO_FLUSH);
            out += offered - stream_.avail_out;
            if (status == Z_STREAM_END) {
                ended_ = true;
            } else if (status == Z_BUF_ERROR) {
                break; // the input is used up: the next chunk goes on
            } else if (status != Z_OK) {
                return std::nullopt;
            }
        }
        return out;
    }

private:
    z_stream stream_{};
    bool ready_ = false;
    bool ended_ = false;
    std::array<Bytef, kScratchBytes> scratch_{};
};

} // namespace

std::optional<PngChunks> walkPngChunks(std::span<const std::uint8_t> bytes, bool stopAtImageData) {
    PngChunks chunks;
    std::size_t at = kSignatureBytes;
    // The first test keeps the subtraction from wrapping once `at` has stepped past the end.
    while (at <= bytes.size() && bytes.size() - at >= kLengthAndTypeBytes) {
        const std::uint32_t length = readBigEndian32(bytes.subspan(at, 4));
        const auto type = bytes.subspan(at + 4, 4);
        const std::size_t left = bytes.size() - at - kLengthAndTypeBytes;
        // The checksum must fit after the data: with 20 bytes left, length 16 passes and length 17
        // fails.
        if (length > kMaxChunkLength || length > left || left - length < kChecksumBytes) {
            return std::nullopt;
        }
        const bool isImageData = isType(type, "IDAT");
        if (isImageData) {
            chunks.imageData.push_back(bytes.subspan(at + kLengthAndTypeBytes, length));
        }
        if ((isImageData && stopAtImageData) || isType(type, "IEND")) {
            break;
        }
        at += kLengthAndTypeBytes + length + kChecksumBytes;
    }
    return chunks;
}

// With no image data the loop never runs and the answer is false.
bool imageDataInflatesTo(const std::vector<std::span<const std::uint8_t>>& imageData,
                         std::uint64_t rowBytes) {
    Inflater inflater;
    std::uint64_t out = 0;
    for (const auto data : imageData) {
        // Here out < rowBytes holds, because reaching rowBytes returns at once.
        const auto more = inflater.inflateSome(data, rowBytes - out);
        if (!more) {
            return false;
        }
        out += *more;
        if (out >= rowBytes) {
            return true;
        }
    }
    // The spans ran out, or the stream ended, short of rowBytes.
    return false;
}

} // namespace pictures
