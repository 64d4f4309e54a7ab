// GBK bytes to Unicode and back, as the program shows its texts and reads back what a box holds.
// The same cases run against the Linux conversion (iconv) and, under Wine, the Windows one (code
// page 936); the expected values are from the GBK code table, checked by hand.

#include "ui/texts/gbk_text.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

struct Decoding {
    const char* what;
    std::string gbk;
    std::u16string unicode;
};

void PrintTo(const Decoding& decoding, std::ostream* out) {
    *out << decoding.what;
}

class FromGbk : public testing::TestWithParam<Decoding> {};

TEST_P(FromGbk, GivesTheTableCharacterOrOneReplacementPerBrokenByte) {
    const QString shown = ui::fromGbk(GetParam().gbk);
    EXPECT_EQ(shown.toStdU16String(), GetParam().unicode) << shown.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FromGbk,
    testing::Values(
        Decoding{"ascii and a line break", "3x3\r\n", u"3x3\r\n"},
        Decoding{"two-byte characters", "\xca\xc7\xb7\xf1\xb4\xed\xce\xf3", u"是否错误"},
        Decoding{"a caption mixing both",
                 "Fokarium - \xd7\xa2\xd2\xe2\xc1\xa6\xd1\xb5\xc1\xb7 v1.0",
                 u"Fokarium - 注意力训练 v1.0"},
        Decoding{"the single byte 0x80, the euro sign", "\x80", u"€"},
        Decoding{"an accented pinyin letter", "\xa8\xa6", u"é"},
        Decoding{"the byte 0xFF, never valid",
                 "a\xff"
                 "b",
                 u"a\uFFFD"
                 "b"},
        Decoding{"a lead byte at the end", "a\xca", u"a\uFFFD"},
        Decoding{"a lead byte before a byte that cannot follow it", "\xca a", u"\uFFFD a"},
        Decoding{"the empty text", "", u""}),
    [](const testing::TestParamInfo<Decoding>& info) { return std::to_string(info.index); });

struct Encoding {
    const char* what;
    std::u16string unicode;
    std::string gbk;
};

void PrintTo(const Encoding& encoding, std::ostream* out) {
    *out << encoding.what;
}

class ToGbk : public testing::TestWithParam<Encoding> {};

TEST_P(ToGbk, GivesTheTableBytesOrOneQuestionMarkPerMissingCharacter) {
    EXPECT_EQ(ui::toGbk(QString::fromStdU16String(GetParam().unicode)), GetParam().gbk);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToGbk,
    testing::Values(Encoding{"ascii", u"36", "36"},
                    Encoding{"two-byte characters", u"换一批", "\xbb\xbb\xd2\xbb\xc5\xfa"},
                    Encoding{"a Hangul syllable, not in GBK", u"a한b", "a?b"},
                    Encoding{"a character outside the BMP, one question mark", u"x😀y", "x?y"},
                    Encoding{"the empty text", u"", ""}),
    [](const testing::TestParamInfo<Encoding>& info) { return std::to_string(info.index); });

} // namespace
