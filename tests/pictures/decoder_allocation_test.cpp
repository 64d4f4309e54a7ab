// A broken file must be refused before a decoder allocates for what it claims: every byte a
// decoder, libpng, giflib or the C++ library asks for while refusing these files is counted.
#include "allocation_counter.h"
#include "icon_fixture.h"
#include "png_fixture.h"

#include "ui/pictures/gif_decoder.h"
#include "ui/pictures/icon_file.h"
#include "ui/pictures/png_decoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>

namespace pictures {
namespace {

using testing::PeakAllocation;

// libpng's and zlib's working structures (zlib's window alone is 32 KiB) fit many times over.
constexpr std::size_t kSmallAllocation = 1024 * 1024;

std::vector<std::uint8_t> readCorpusFile(const char* path) {
    std::ifstream in(std::filesystem::path(FOKARIUM_FUZZ_CORPUS_DIR) / path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 1 x 1 picture with a compressed text chunk of about 8 KiB that inflates to 7 MiB, under the
// 8 MiB that libpng is allowed for one chunk: a valid file, and the text is of no use here.
std::vector<std::uint8_t> pngWithABigText() {
    const std::vector<std::uint8_t> text(7 * 1024 * 1024, 'a');
    std::vector<std::uint8_t> chunk{'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0}; // keyword, method
    const auto packed = fixtures::deflated(text);
    chunk.insert(chunk.end(), packed.begin(), packed.end());
    return fixtures::withChunkAfterHeader(fixtures::encodeRgbaPng(1, 1, {1, 2, 3, 4}), "zTXt",
                                          chunk);
}

// A valid picture at the pixel cap (4096 x 4096, 16 Mpx) in about 2 KiB: one bit a pixel,
// all blank, decoding to 64 MiB of RGBA.
std::vector<std::uint8_t> blankPngAtTheCap(bool interlaced = false) {
    return fixtures::encodePng({.width = 4096,
                                .height = 4096,
                                .colourType = PNG_COLOR_TYPE_GRAY,
                                .bitDepth = 1,
                                .interlaced = interlaced,
                                .samples = std::vector<std::uint8_t>(4096 / 8 * 4096)});
}

// The blank picture at the cap with the last `cut` bytes of its filtered rows gone, deflated
// again: with none gone its image data just holds the picture.
std::vector<std::uint8_t> blankPngAtTheCapWithRowsCut(bool interlaced, std::size_t cut) {
    const auto png = blankPngAtTheCap(interlaced);
    auto rows = fixtures::inflatedImageData(png);
    rows.resize(rows.size() - cut);
    return fixtures::withImageData(png, fixtures::deflated(rows));
}

// The blank picture at the cap whose 2 KiB of image data are a zlib header and garbage (seeded):
// as long as the valid data, so its length promises as much.
std::vector<std::uint8_t> pngWithGarbageImageDataAtTheCap() {
    std::vector<std::uint8_t> garbage{0x78, 0xDA};
    std::mt19937 random(29);
    while (garbage.size() < 2048) {
        garbage.push_back(static_cast<std::uint8_t>(random()));
    }
    return fixtures::withImageData(blankPngAtTheCap(), garbage);
}

// Four directory entries that all point at that picture: 64 Mpx, within the file cap.
std::vector<std::uint8_t> iconOfGarbagePngs() {
    const fixtures::IconFileEntry entry{
        .width = 0, .height = 0, .data = pngWithGarbageImageDataAtTheCap()};
    return fixtures::encodeIconFile(1, std::vector<fixtures::IconFileEntry>(4, entry));
}

// A 4096 x 4096 screen and frame (within the caps) followed by three bytes of image data.
std::vector<std::uint8_t> gifFrameClaimingSixteenMegapixels() {
    return {'G',  'I',  'F',  '8',  '9',  'a',  0x00, 0x10, 0x00, 0x10, 0x80, 0x00,
            0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x2C, 0x00, 0x00, 0x00, 0x00,
            0x00, 0x10, 0x00, 0x10, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
}

// Five directory entries that all point at one 16 Mpx picture: 80 Mpx in all, over the file cap
// of 64 Mpx, in a file of about 2 KiB.
std::vector<std::uint8_t> iconOverTheFileCap() {
    const fixtures::IconFileEntry entry{.width = 0, .height = 0, .data = blankPngAtTheCap()};
    return fixtures::encodeIconFile(1, std::vector<fixtures::IconFileEntry>(5, entry));
}

struct RefusedFile {
    std::string name;
    std::function<std::vector<std::uint8_t>()> bytes;
    std::function<bool(std::span<const std::uint8_t>)> decodes;
};

void PrintTo(const RefusedFile& c, std::ostream* out) {
    *out << c.name;
}

bool pngDecodes(std::span<const std::uint8_t> bytes) {
    return decodePng(bytes).has_value();
}
bool pngSizeIsRead(std::span<const std::uint8_t> bytes) {
    return readPngSize(bytes).has_value();
}
bool gifDecodes(std::span<const std::uint8_t> bytes) {
    return decodeGif(bytes).has_value();
}
bool iconFileDecodes(std::span<const std::uint8_t> bytes) {
    return decodeIconFile(bytes).has_value();
}

class RefusedWithoutALargeAllocation : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(RefusedWithoutALargeAllocation, Decoding) {
    const auto bytes = GetParam().bytes();
    ASSERT_FALSE(bytes.empty());
    const PeakAllocation peak;
    EXPECT_FALSE(GetParam().decodes(bytes));
    EXPECT_LT(peak.bytes(), kSmallAllocation);
}

std::vector<std::uint8_t> chunkLongerThanTheFile() {
    // 116 bytes whose second chunk (sPLT) claims 2,113,929,216 bytes of data. The decoder now has
    // libpng skip sPLT unread, so this file no longer depends on the chunk walk; the next does.
    return readCorpusFile("png/refused-chunk-longer-than-file.png");
}

std::vector<std::uint8_t> imageDataLongerThanTheFile() {
    // 48 bytes whose image data chunk claims 2^31 - 1 bytes
    // (fixtures::pngImageDataRunningPastTheFile).
    return readCorpusFile("png/refused-image-data-longer-than-file.png");
}

INSTANTIATE_TEST_SUITE_P(
    Claims, RefusedWithoutALargeAllocation,
    ::testing::Values(
        RefusedFile{"PngChunkLongerThanTheFile", chunkLongerThanTheFile, pngDecodes},
        RefusedFile{"PngSizeOfAChunkLongerThanTheFile", chunkLongerThanTheFile, pngSizeIsRead},
        RefusedFile{"PngCorpusImageDataLongerThanTheFile", imageDataLongerThanTheFile, pngDecodes},
        RefusedFile{"PngSizeOfImageDataLongerThanTheFile", imageDataLongerThanTheFile,
                    pngSizeIsRead},
        RefusedFile{"PngHeaderClaimsMorePixelsThanItsImageDataHolds",
                    [] { return fixtures::pngClaimingSize(4096, 4096); }, pngDecodes},
        RefusedFile{"PngImageDataLongerThanTheFile", fixtures::pngImageDataLongerThanTheFile,
                    pngDecodes},
        RefusedFile{"PngGarbageImageDataAtTheCap", pngWithGarbageImageDataAtTheCap, pngDecodes},
        RefusedFile{"PngImageDataOneByteShortOfTheRows",
                    [] { return blankPngAtTheCapWithRowsCut(false, 1); }, pngDecodes},
        RefusedFile{"PngInterlacedImageDataOneByteShortOfTheRows",
                    [] { return blankPngAtTheCapWithRowsCut(true, 1); }, pngDecodes},
        RefusedFile{"IconOfFourPngsWithGarbageImageData", iconOfGarbagePngs, iconFileDecodes},
        RefusedFile{"GifFrameClaimsMorePixelsThanTheFileHolds", gifFrameClaimingSixteenMegapixels,
                    gifDecodes},
        RefusedFile{"IconImagesOverTheFileCap", iconOverTheFileCap, iconFileDecodes}),
    [](const auto& info) { return info.param.name; });

// The decoder uses no text, colour profile or other chunk of that kind, so it has libpng skip
// them instead of inflating them.
TEST(PngDecoder, SkipsATextChunkWithoutInflatingIt) {
    const auto bytes = pngWithABigText();
    ASSERT_LT(bytes.size(), std::size_t{16 * 1024});
    const PeakAllocation peak;
    const auto image = decodePng(bytes);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->rgba, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_LT(peak.bytes(), kSmallAllocation);
}

// The image data must inflate to every filtered row before the pixels are allocated; data that
// just holds them is enough, interlaced or not.
TEST(PngDecoder, DecodesImageDataThatJustHoldsTheRows) {
    for (const bool interlaced : {false, true}) {
        const auto image = decodePng(blankPngAtTheCapWithRowsCut(interlaced, 0));
        ASSERT_TRUE(image.has_value()) << "interlaced " << interlaced;
        EXPECT_EQ(image->width, 4096);
        EXPECT_EQ(image->height, 4096);
        EXPECT_EQ(std::vector<std::uint8_t>(image->rgba.end() - 4, image->rgba.end()),
                  (std::vector<std::uint8_t>{0, 0, 0, 255}));
    }
}

// The counter sees what a decoder allocates: without this, a counter that sees nothing would let
// every case above pass.
TEST(PeakAllocation, SeesTheDecodedPicture) {
    const auto bytes = blankPngAtTheCap();
    const PeakAllocation peak;
    ASSERT_TRUE(decodePng(bytes).has_value());
    EXPECT_GE(peak.bytes(), std::size_t{4096} * 4096 * 4);
}

// A picture that holds what its header claims is not refused by the checks above: the header of
// the 1 x 1 picture says 1 x 1.
TEST(PeakAllocation, TheFixturesAreOtherwiseValid) {
    EXPECT_TRUE(decodePng(fixtures::pngClaimingSize(1, 1)).has_value());
    const fixtures::IconFileEntry entry{.width = 0, .height = 0, .data = blankPngAtTheCap()};
    EXPECT_TRUE(decodeIconFile(fixtures::encodeIconFile(1, {entry, entry, entry, entry})));
}

} // namespace
} // namespace pictures
