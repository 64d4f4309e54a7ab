// Every decoder refuses a truncated or corrupted file, while the same file whole and intact
// decodes: one table of decoders and one of their corruptions, each case named in the output.
#include "gif_fixture.h"
#include "icon_fixture.h"
#include "png_fixture.h"

#include "ui/pictures/gif_decoder.h"
#include "ui/pictures/icon_file.h"
#include "ui/pictures/png_decoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace pictures {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Decoder {
    std::string name;
    std::function<Bytes()> validFile;
    std::function<bool(std::span<const std::uint8_t>)> decodes;
};

// A 2 x 2 RGBA picture.
Bytes validPng() {
    return fixtures::encodeRgbaPng(2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
}

// A loop extension, a full frame with a control block, and a partial frame with a palette of its
// own: a cut can fall in each part, and after a whole frame.
Bytes validGif() {
    fixtures::GifPicture picture{
        .width = 4, .height = 3, .palette = {0xFFFFFF, 0xE50112}, .loopCount = 0};
    picture.frames.push_back({.width = 4,
                              .height = 3,
                              .indices = {0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 1, 1},
                              .delayCentiseconds = 4});
    picture.frames.push_back({.left = 1,
                              .top = 1,
                              .width = 2,
                              .height = 2,
                              .indices = {1, 0, 0, 1},
                              .transparentIndex = 0,
                              .controlBlock = true,
                              .localPalette = {0x000000, 0x00FF00}});
    return fixtures::encodeGif(picture);
}

const std::vector<std::uint32_t> kPalette{0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

Bytes iconWith(Bytes data) {
    return fixtures::encodeIconFile(1, {{.width = 3, .height = 2, .data = std::move(data)}});
}

// A 3 x 2 bitmap with a palette and a mask, then a PNG entry: cuts fall in the directory, in
// each part of the bitmap and in the PNG.
Bytes validIconFile() {
    return fixtures::encodeIconFile(
        1,
        {{.width = 3,
          .height = 2,
          .data = fixtures::encodeIconBitmap(
              {3, 2, 8, kPalette, {1, 2, 3, 0, 1, 2}, {false, true, false, false, false, true}})},
         {.width = 2, .height = 2, .data = validPng()}});
}

const Decoder kPng{"Png", validPng,
                   [](std::span<const std::uint8_t> b) { return decodePng(b).has_value(); }};
const Decoder kGif{"Gif", validGif,
                   [](std::span<const std::uint8_t> b) { return decodeGif(b).has_value(); }};
const Decoder kIconFile{"IconFile", validIconFile, [](std::span<const std::uint8_t> b) {
                            return decodeIconFile(b).has_value();
                        }};

void PrintTo(const Decoder& decoder, std::ostream* out) {
    *out << decoder.name;
}

class Truncation : public ::testing::TestWithParam<Decoder> {};

TEST_P(Truncation, TheWholeFileDecodesAndEveryCutIsRefused) {
    const Bytes bytes = GetParam().validFile();
    ASSERT_TRUE(GetParam().decodes(bytes));
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_FALSE(GetParam().decodes(std::span(bytes).first(length)))
            << length << " of " << bytes.size() << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Decoders, Truncation, ::testing::Values(kPng, kGif, kIconFile),
                         [](const auto& info) { return info.param.name; });

// A change to the decoder's valid file, or a broken file of its own (then it ignores the valid
// one).
struct Corruption {
    Decoder decoder;
    std::string name;
    std::function<Bytes(Bytes)> corrupt;
};

void PrintTo(const Corruption& c, std::ostream* out) {
    *out << c.decoder.name << " " << c.name;
}

std::function<Bytes(Bytes)> setByte(std::size_t at, std::uint8_t value) {
    return [=](Bytes bytes) {
        bytes.at(at) = value;
        return bytes;
    };
}

// Counted from the end of the file.
std::function<Bytes(Bytes)> flipByteFromEnd(std::size_t fromEnd, std::uint8_t bits) {
    return [=](Bytes bytes) {
        bytes.at(bytes.size() - fromEnd) ^= bits;
        return bytes;
    };
}

std::function<Bytes(Bytes)> instead(std::function<Bytes()> file) {
    return [=](Bytes) { return file(); };
}

Bytes empty() {
    return {}; // no data pointer at all
}

class Corrupted : public ::testing::TestWithParam<Corruption> {};

TEST_P(Corrupted, IsRefused) {
    const Corruption& c = GetParam();
    const Bytes valid = c.decoder.validFile();
    ASSERT_TRUE(c.decoder.decodes(valid));
    EXPECT_FALSE(c.decoder.decodes(c.corrupt(valid)));
}

constexpr std::size_t kIconEntryOffsetField = 6 + 12;

INSTANTIATE_TEST_SUITE_P(
    Files, Corrupted,
    ::testing::Values(
        Corruption{kPng, "Signature", setByte(1, 'Q')},
        // Byte 23 is the last of the header's height: 1 instead of 2 makes a valid header
        // whose picture the image data holds, refused by its checksum alone.
        Corruption{kPng, "HeaderChecksum", setByte(23, 1)},
        // The byte before the 12-byte end chunk is the last of the image data's checksum.
        Corruption{kPng, "ImageDataChecksum", flipByteFromEnd(13, 0xFF)},
        Corruption{kPng, "Garbage", instead([] { return Bytes(100, 0xAB); })},
        Corruption{kPng, "Empty", instead(empty)}, Corruption{kGif, "Signature", setByte(0, 'J')},
        Corruption{kGif, "Garbage", instead([] { return Bytes(100, 0x2C); })},
        Corruption{kGif, "NoFrames", instead([] {
                       return fixtures::encodeGif({.width = 4, .height = 3, .palette = {0, 1}});
                   })},
        Corruption{kGif, "Empty", instead(empty)}, Corruption{kIconFile, "Type", setByte(2, 3)},
        Corruption{kIconFile, "NoImages", setByte(4, 0)},
        Corruption{kIconFile, "OffsetPastTheEnd", setByte(kIconEntryOffsetField + 1, 0x10)},
        Corruption{kIconFile, "IndexOutsideThePalette", instead([] {
                       return iconWith(fixtures::encodeIconBitmap(
                           {3, 2, 8, {0x000000, 0xFFFFFF}, {1, 2, 1, 0, 1, 0}, {}}));
                   })},
        Corruption{kIconFile, "BrokenPng", instead([] {
                       return iconWith({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0});
                   })},
        Corruption{kIconFile, "Empty", instead(empty)}),
    [](const auto& info) { return info.param.decoder.name + "_" + info.param.name; });

} // namespace
} // namespace pictures
