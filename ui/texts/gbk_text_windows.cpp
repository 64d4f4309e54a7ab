// GBK through the system's code page 936: the Windows side of ui/texts/gbk_text.h.
#include "ui/texts/gbk_text.h"

#include <string>
#include <windows.h>

namespace ui {
namespace {

constexpr UINT gbkCodePage = 936;
constexpr char16_t replacementCharacter = u'\uFFFD';

// The length of the GBK character that starts at text[0]: two bytes after a lead byte (0x81 to
// 0xFE) when a trail byte follows, else one.
std::size_t characterLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    return lead >= 0x81 && lead <= 0xFE && text.size() >= 2 ? 2 : 1;
}

// One GBK character, or nothing when the code page has no character for these bytes.
bool decodeCharacter(std::string_view bytes, std::u16string& out) {
    wchar_t unit[2];
    const int made = MultiByteToWideChar(gbkCodePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                         static_cast<int>(bytes.size()), unit, 2);
    if (made <= 0) {
        return false;
    }
    out.append(reinterpret_cast<const char16_t*>(unit), static_cast<std::size_t>(made));
    return true;
}

} // namespace

QString fromGbk(std::string_view gbk) {
    std::u16string out;
    out.reserve(gbk.size());
    // Character by character, as the system converts a whole text only when all of it is valid:
    // a broken byte becomes U+FFFD and the conversion goes on at the next byte.
    while (!gbk.empty()) {
        const std::size_t length = characterLength(gbk);
        const auto lead = static_cast<unsigned char>(gbk[0]);
        if (lead < 0x80) {
            out.push_back(static_cast<char16_t>(lead));
            gbk.remove_prefix(1);
        } else if (decodeCharacter(gbk.substr(0, length), out)) {
            gbk.remove_prefix(length);
        } else {
            out.push_back(replacementCharacter);
            gbk.remove_prefix(1);
        }
    }
    return QString::fromUtf16(out.data(), static_cast<qsizetype>(out.size()));
}

Text toGbk(const QString& text) {
    Text out;
    // One character (one code point, a surrogate pair included) at a time, so that a character
    // the code page lacks becomes one '?', whatever its length in UTF-16.
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype units = text.at(at).isHighSurrogate() && at + 1 < text.size() &&
                                        text.at(at + 1).isLowSurrogate()
                                    ? 2
                                    : 1;
        const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16() + at);
        char bytes[4];
        BOOL lost = FALSE;
        const int made =
            WideCharToMultiByte(gbkCodePage, WC_NO_BEST_FIT_CHARS, wide, static_cast<int>(units),
                                bytes, sizeof bytes, "?", &lost);
        if (made <= 0 || lost) {
            out.push_back('?');
        } else {
            out.append(bytes, static_cast<std::size_t>(made));
        }
        at += units;
    }
    return out;
}

} // namespace ui
