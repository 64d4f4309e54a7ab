#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pictures {

// What a PNG file's chunks hold, read in memory before libpng reads a chunk.
struct PngChunks {
    // The data of the image data (IDAT) chunks, in file order; together one zlib stream.
    std::vector<std::span<const std::uint8_t>> imageData;
};

// Walks the chunks after the signature up to the end chunk (or, with stopAtImageData, up to the
// first image data chunk), without checking their checksums or contents. nullopt when a chunk
// claims more bytes than the file has left or more than PNG allows (2^31 - 1): the decoder would
// take such a claim for image data that is not there. A file that ends between chunks, or in a
// chunk's length and type, passes here and is left for libpng to refuse.
std::optional<PngChunks> walkPngChunks(std::span<const std::uint8_t> bytes, bool stopAtImageData);

// Whether the image data inflates to at least `rowBytes` bytes, the filtered rows of the whole
// picture. It inflates into a small buffer and stops there, so what the decoder allocates for the
// pixels is paid for by image data that holds them: garbage, or a stream that ends early, is
// refused before libpng would fail on it with the picture already allocated.
bool imageDataInflatesTo(const std::vector<std::span<const std::uint8_t>>& imageData,
                         std::uint64_t rowBytes);

} // namespace pictures
