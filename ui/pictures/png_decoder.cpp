#include "ui/pictures/png_decoder.h"

#include "ui/pictures/decode_limits.h"
#include "ui/pictures/memory_source.h"
#include "ui/pictures/png_chunks.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace pictures {
namespace {

// Largest chunk libpng may allocate for, a backstop: with the unused chunks skipped, the chunks it
// reads (header, palette, transparency) are small. Over it, libpng only warns and allocates all
// the same; walkPngChunks refuses a length the file does not hold before libpng reads it.
constexpr png_alloc_size_t kMaxChunkBytes = 8 * 1024 * 1024;

// The ancillary chunks libpng knows that play no part in the decoded pixels without gamma,
// background or shift transforms. libpng skips them unread, also the compressed ones (text, ICC
// profiles), which it would otherwise inflate.
constexpr png_byte kUnusedChunks[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0"
                                     "pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";
constexpr int kUnusedChunkCount = sizeof(kUnusedChunks) / 5;

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    if (static_cast<MemorySource*>(png_get_io_ptr(png))->read(out, length) != length) {
        png_error(png, "truncated");
    }
}

// libpng prints errors and warnings by default; a picture that fails just yields nullopt.
[[noreturn]] void failSilently(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void ignoreWarning(png_structp, png_const_charp) {}

// Owns libpng's read structures. Everything that must survive a longjmp out of libpng lives
// here, outside the frame that calls setjmp.
class PngReader {
public:
    explicit PngReader(std::span<const std::uint8_t> bytes) : bytes_(bytes), source_(bytes) {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failSilently, ignoreWarning);
        if (png_ != nullptr) {
            info_ = png_create_info_struct(png_);
        }
    }
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // The size from the header; false on any error.
    bool readSize(PictureSize& size) {
        if (png_ == nullptr || info_ == nullptr ||
            !walkPngChunks(bytes_, /*stopAtImageData=*/true)) {
            return false;
        }
        if (setjmp(png_jmpbuf(png_)) != 0) {
            return false;
        }
        return readInfo(size);
    }

    // Decodes into `image`; false on any error.
    bool read(RgbaImage& image) {
        const auto chunks = walkPngChunks(bytes_, /*stopAtImageData=*/false);
        if (png_ == nullptr || info_ == nullptr || !chunks) {
            return false;
        }
        if (setjmp(png_jmpbuf(png_)) != 0) {
            return false;
        }
        PictureSize size;
        if (!readInfo(size) || !imageDataInflatesTo(chunks->imageData, filteredRowBytes(size))) {
            return false;
        }
        requestRgba8();
        png_read_update_info(png_, info_);
        const std::size_t stride = static_cast<std::size_t>(size.width) * 4;
        if (png_get_rowbytes(png_, info_) != stride) {
            return false;
        }

        image.width = size.width;
        image.height = size.height;
        image.rgba.resize(stride * static_cast<std::size_t>(size.height));
        rows_.resize(static_cast<std::size_t>(size.height));
        for (std::size_t y = 0; y < rows_.size(); ++y) {
            rows_[y] = image.rgba.data() + y * stride;
        }
        png_read_image(png_, rows_.data());
        png_read_end(png_, nullptr);
        return true;
    }

private:
    // Reads the signature and the chunks up to the image data. libpng's errors jump back to the
    // caller's setjmp.
    bool readInfo(PictureSize& size) {
        png_set_read_fn(png_, &source_, readFromMemory);
        png_set_chunk_malloc_max(png_, kMaxChunkBytes);
        png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, kUnusedChunks, kUnusedChunkCount);
        png_read_info(png_, info_);
        const auto width = png_get_image_width(png_, info_);
        const auto height = png_get_image_height(png_, info_);
        if (!PixelBudget().take(width, height)) {
            return false;
        }
        size = {static_cast<int>(width), static_cast<int>(height)};
        return true;
    }

    // The bytes of the inflated image data: every row of every interlace pass that has pixels,
    // each after its filter byte.
    std::uint64_t filteredRowBytes(PictureSize size) const {
        const std::uint64_t bitsPerPixel =
            std::uint64_t{png_get_channels(png_, info_)} * png_get_bit_depth(png_, info_);
        const auto width = static_cast<std::uint32_t>(size.width);
        const auto height = static_cast<std::uint32_t>(size.height);
        auto passBytes = [&](std::uint64_t columns, std::uint64_t rows) {
            return columns == 0 ? 0 : rows * (1 + (columns * bitsPerPixel + 7) / 8);
        };
        if (png_get_interlace_type(png_, info_) != PNG_INTERLACE_ADAM7) {
            return passBytes(width, height);
        }
        std::uint64_t bytes = 0;
        for (int pass = 0; pass < 7; ++pass) {
            bytes += passBytes(PNG_PASS_COLS(width, pass), PNG_PASS_ROWS(height, pass));
        }
        return bytes;
    }

    // Palette to RGB, grey to RGB, low bit depths to 8, 16 bits to 8, tRNS to an alpha channel,
    // an opaque alpha channel where there is none, interlace passes merged.
    void requestRgba8() {
        png_set_expand(png_);
        png_set_scale_16(png_);
        png_set_gray_to_rgb(png_);
        png_set_add_alpha(png_, 0xff, PNG_FILLER_AFTER);
        png_set_interlace_handling(png_);
    }

    std::span<const std::uint8_t> bytes_;
    MemorySource source_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    std::vector<png_bytep> rows_;
};

} // namespace

std::optional<RgbaImage> decodePng(std::span<const std::uint8_t> bytes) {
    RgbaImage image;
    PngReader reader(bytes);
    if (!reader.read(image)) {
        return std::nullopt;
    }
    return image;
}

std::optional<PictureSize> readPngSize(std::span<const std::uint8_t> bytes) {
    PictureSize size;
    PngReader reader(bytes);
    if (!reader.readSize(size)) {
        return std::nullopt;
    }
    return size;
}

} // namespace pictures
