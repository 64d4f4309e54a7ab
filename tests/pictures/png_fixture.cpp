/*
 * Builds PNG bytes for tests with libpng and reworks them at the chunk level with zlib. encodePng
 * checks the sample count, then passes the picture to write, which runs the libpng calls under
 * setjmp. The chunk helpers walk a finished file and copy its chunks into a new one, computing
 * each CRC again, so the image data can be split, replaced or followed by an extra chunk. The last
 * three functions patch header or length fields to make files that claim sizes or image data they
 * do not hold.
 */
#include "png_fixture.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <stdexcept>
#include <string>

namespace pictures::fixtures {
namespace {

// libpng's write callback: the io pointer set in write is the output vector, and each block libpng
// emits is appended in order.
void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Output goes to memory, so there is nothing to flush.
void flushNothing(png_structp) {}

constexpr std::size_t kSignatureBytes = 8;

// PNG stores lengths and sizes most significant byte first; 00 00 00 0D reads as 13.
std::uint32_t readBigEndian32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// Calls visit(type, data) for each chunk of a well-formed PNG.
template <typename Visit> void forEachChunk(const std::vector<std::uint8_t>& png, Visit visit) {
    // Each chunk is 4 bytes of length, 4 of type, the data and a 4-byte CRC, hence 12 + length.
    // The CRC is skipped, not checked, and the loop stops once fewer than 12 bytes remain.
    for (std::size_t at = kSignatureBytes; at + 12 <= png.size();) {
        const std::uint32_t length = readBigEndian32(png.data() + at);
        const std::string type(png.begin() + at + 4, png.begin() + at + 8);
        visit(type, std::span(png).subspan(at + 8, length));
        at += 12 + length;
    }
}

// The CRC covers the type and the data but not the length field, as PNG requires.
void appendChunk(std::vector<std::uint8_t>& png, const std::string& type,
                 std::span<const std::uint8_t> data) {
    const std::size_t at = png.size();
    // Room for the length and type is made first; the data is then appended after them.
    png.resize(at + 8);
    putBigEndian32(png, at, static_cast<std::uint32_t>(data.size()));
    std::copy(type.begin(), type.end(), png.begin() + at + 4);
    png.insert(png.end(), data.begin(), data.end());
    png.resize(png.size() + 4);
    const auto crc = crc32(0, png.data() + at + 4, static_cast<uInt>(4 + data.size()));
    putBigEndian32(png, png.size() - 4, static_cast<std::uint32_t>(crc));
}

// Samples a pixel, used to size a row; grey and palette pictures have one sample or index a pixel.
int channels(int colourType) {
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default: // grey, palette
        return 1;
    }
}

// Writes everything between setjmp and the end; kept apart so no C++ object lives in the frame
// that libpng may longjmp into.
bool write(png_structp png, png_infop info, const PngPicture& picture,
           std::vector<std::uint8_t>& out, std::vector<png_bytep>& rows, std::size_t rowBytes,
           std::vector<png_color>& palette) {
    // setjmp returns nonzero when libpng jumps back on an error, and write then reports failure.
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_write_fn(png, &out, appendToVector, flushNothing);
    png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colourType,
                 picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    // tRNS gives one alpha a palette entry and may be shorter than the palette; PNG treats later
    // entries as opaque, so {255, 64} over three colours leaves the third at 255.
    if (!picture.paletteAlpha.empty()) {
        png_set_tRNS(png, info, picture.paletteAlpha.data(),
                     static_cast<int>(picture.paletteAlpha.size()), nullptr);
    }
    png_write_info(png, info);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        // The rows point into samples without copying; libpng's write API takes non-const row
        // pointers, hence the const_cast.
        rows[y] = const_cast<png_bytep>(picture.samples.data() + y * rowBytes);
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

} // namespace

std::vector<std::uint8_t> encodePng(const PngPicture& picture) {
    // Bits a row are rounded up to whole bytes: 3 pixels of 1-bit grey need (3 + 7) / 8 = 1 byte,
    // 2 RGBA pixels at 8 bits need 8.
    const std::size_t rowBytes =
        (static_cast<std::size_t>(picture.width) * channels(picture.colourType) * picture.bitDepth +
         7) /
        8;
    if (picture.samples.size() != rowBytes * picture.height) {
        throw std::invalid_argument("PNG fixture: sample count does not match the size");
    }
    // With no error callbacks, libpng's default error handling jumps to the buffer that write sets
    // with setjmp.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<std::uint8_t> out;
    std::vector<png_bytep> rows(picture.height);
    std::vector<png_color> palette;
    for (const auto& [r, g, b] : picture.palette) {
        palette.push_back({r, g, b});
    }
    const bool ok = write(png, info, picture, out, rows, rowBytes, palette);
    // The structures are freed on both paths before any exception is thrown.
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        throw std::runtime_error("PNG fixture: libpng refused the picture");
    }
    return out;
}

std::vector<std::uint8_t> encodeRgbaPng(int width, int height, std::vector<std::uint8_t> rgba) {
    return encodePng({.width = width,
                      .height = height,
                      .colourType = PNG_COLOR_TYPE_RGB_ALPHA,
                      .samples = std::move(rgba)});
}

// Writes the most significant byte first; the four bytes at at must already exist in the vector.
void putBigEndian32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

// All IDAT data is joined first because one zlib stream may run across many chunks; the result is
// the filtered rows, each led by its filter byte.
std::vector<std::uint8_t> inflatedImageData(const std::vector<std::uint8_t>& png) {
    std::vector<std::uint8_t> packed;
    forEachChunk(png, [&](const std::string& type, std::span<const std::uint8_t> data) {
        if (type == "IDAT") {
            packed.insert(packed.end(), data.begin(), data.end());
        }
    });
    z_stream stream{};
    inflateInit(&stream);
    stream.next_in = packed.data();
    stream.avail_in = static_cast<uInt>(packed.size());
    std::vector<std::uint8_t> rows;
    int status = Z_OK;
    // inflate returns Z_OK while it makes progress and Z_STREAM_END at the end; any other status
    // ends the loop, and truncated or damaged data then throws.
    while (status == Z_OK) {
        std::uint8_t piece[16384];
        stream.next_out = piece;
        stream.avail_out = sizeof piece;
        status = inflate(&stream, Z_NO_FLUSH);
        rows.insert(rows.end(), piece, piece + (sizeof piece - stream.avail_out));
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        throw std::runtime_error("PNG fixture: broken image data");
    }
    return rows;
}

// Copies the signature and every chunk but IDAT, and puts the new image data just before IEND in
// pieces of bytesPerChunk; 10 bytes at 3 a chunk give 3, 3, 3 and 1.
std::vector<std::uint8_t> withImageData(const std::vector<std::uint8_t>& png,
                                        std::span<const std::uint8_t> imageData,
                                        std::size_t bytesPerChunk) {
    std::vector<std::uint8_t> out(png.begin(), png.begin() + kSignatureBytes);
    forEachChunk(png, [&](const std::string& type, std::span<const std::uint8_t> data) {
        if (type == "IEND") {
            for (std::size_t at = 0; at < imageData.size(); at += bytesPerChunk) {
                appendChunk(out, "IDAT",
                            imageData.subspan(at, std::min(bytesPerChunk, imageData.size() - at)));
            }
        }
        if (type != "IDAT") {
            appendChunk(out, type, data);
        }
    });
    return out;
}

// Copies every chunk and puts the extra chunk directly after IHDR.
std::vector<std::uint8_t> withChunkAfterHeader(const std::vector<std::uint8_t>& png,
                                               const std::string& type,
                                               std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> out(png.begin(), png.begin() + kSignatureBytes);
    forEachChunk(png, [&](const std::string& chunkType, std::span<const std::uint8_t> chunkData) {
        appendChunk(out, chunkType, chunkData);
        if (chunkType == "IHDR") {
            appendChunk(out, type, data);
        }
    });
    return out;
}

// compressBound gives room for the worst case; compress2 writes a complete zlib stream, which is
// what IDAT holds, and the vector is shrunk to the bytes it used.
std::vector<std::uint8_t> deflated(std::span<const std::uint8_t> bytes) {
    uLongf packedBytes = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<std::uint8_t> packed(packedBytes);
    compress2(packed.data(), &packedBytes, bytes.data(), static_cast<uLong>(bytes.size()),
              Z_BEST_COMPRESSION);
    packed.resize(packedBytes);
    return packed;
}

// Overwrites the width and height in the IHDR of a 1 x 1 PNG and computes the CRC again over the
// type and the 13 header bytes, so the header passes its checks while the image data stays that of
// one pixel.
std::vector<std::uint8_t> pngClaimingSize(std::uint32_t width, std::uint32_t height) {
    auto bytes = encodeRgbaPng(1, 1, {1, 2, 3, 4});
    constexpr std::size_t kHeaderType = kSignatureBytes + 4; // after the length field
    putBigEndian32(bytes, kHeaderType + 4, width);
    putBigEndian32(bytes, kHeaderType + 8, height);
    const auto crc = crc32(0, bytes.data() + kHeaderType, 4 + 13);
    putBigEndian32(bytes, kHeaderType + 4 + 13, static_cast<std::uint32_t>(crc));
    return bytes;
}

// The length of the chunk right after the header becomes 2^31 − 1, the largest PNG allows and far
// more than the file holds.
std::vector<std::uint8_t> pngImageDataLongerThanTheFile() {
    auto bytes = pngClaimingSize(4096, 4096);
    constexpr std::size_t kImageDataLength = kSignatureBytes + 12 + 13; // after the header chunk
    putBigEndian32(bytes, kImageDataLength, 0x7FFFFFFF);
    return bytes;
}

std::vector<std::uint8_t> pngImageDataRunningPastTheFile() {
    const auto png = encodePng({.width = 4096,
                                .height = 127,
                                .colourType = PNG_COLOR_TYPE_GRAY,
                                .bitDepth = 1,
                                .samples = std::vector<std::uint8_t>(4096 / 8 * 127)});
    // zlib header (deflate, 32 KiB window, no dictionary); a final stored block, its length 65,535
    // and the length's complement.
    const std::vector<std::uint8_t> start{0x78, 0x01, 0x01, 0xFF, 0xFF, 0x00, 0x00};
    // The stored block announces 65,535 bytes, but the file is cut just after those seven bytes,
    // so both the chunk length and the block run past its end.
    auto bytes = withImageData(png, start);
    constexpr std::size_t kImageDataLength = kSignatureBytes + 12 + 13; // after the header chunk
    putBigEndian32(bytes, kImageDataLength, 0x7FFFFFFF);
    bytes.resize(kImageDataLength + 8 + start.size());
    return bytes;
}

} // namespace pictures::fixtures
