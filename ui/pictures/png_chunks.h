#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace pictures {

// What the length fields of a PNG file's chunks say, read in memory before libpng reads a chunk.
struct PngChunkLengths {
    // The data of all image data (IDAT) chunks together.
    std::uint64_t imageDataBytes = 0;
};

// Walks the chunks after the signature up to the end chunk (or, with stopAtImageData, up to the
// first image data chunk), without checking their checksums or contents. nullopt when a chunk
// claims more bytes than the file has left or more than PNG allows (2^31 - 1): libpng would
// allocate for such a claim before it finds the data missing. A file that ends between chunks,
// or in a chunk's length and type, passes here and is left for libpng to refuse.
std::optional<PngChunkLengths> walkPngChunks(std::span<const std::uint8_t> bytes,
                                             bool stopAtImageData);

// Whether image data of `imageDataBytes` bytes can inflate to at least `rawBits` bits. Deflate
// codes at best 258 bytes in two bits (a length and a distance code of one bit each), so one
// byte of compressed data never gives more than 1032 bytes.
bool imageDataCanHold(std::uint64_t imageDataBytes, std::uint64_t rawBits);

} // namespace pictures
