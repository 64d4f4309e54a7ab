// The default face shows every text of the program with glyphs of its own, and at the 3 x 3 cells'
// 160 px bold its line height leaves each cell at its 180 x 180 place (540 px of grid / 3).

#include "ui/controls/fonts.h"
#include "ui/texts/gbk_text.h"
#include "ui/texts/program_texts.h"

#include <QApplication>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

TEST(DefaultFace, IsTheApplicationsFont) {
    EXPECT_EQ(QApplication::font().family(), ui::defaultGuiFace());
    EXPECT_FALSE(ui::defaultGuiFace().isEmpty());
}

// Each GBK text is converted and every code point checked; CR and LF are skipped because the texts
// break lines with "\r\n", which no face draws.
TEST(DefaultFace, HasAGlyphForEveryCharacterOfTheVisibleTexts) {
    const char* visible[] = {texts::caption,
                             texts::prefaceTitle,
                             texts::preface,
                             texts::signature,
                             texts::agreement,
                             texts::exitQuestion,
                             texts::exitCaption,
                             texts::newBatch,
                             texts::buttons::yes,
                             texts::buttons::no,
                             texts::buttons::ok,
                             texts::errors::caption,
                             texts::errors::outOfMemory,
                             texts::errors::noMainWindow};
    const QFontMetrics metrics(QApplication::font());
    for (const char* gbk : visible) {
        const QString text = ui::fromGbk(gbk);
        // toUcs4 gives one code point per character, so a character outside the BMP is checked
        // whole rather than as two surrogate halves.
        for (const uint character : text.toUcs4()) {
            if (character == '\r' || character == '\n') {
                continue;
            }
            EXPECT_TRUE(metrics.inFontUcs4(character))
                << "U+" << std::hex << character << " of " << text.toStdString() << " in "
                << QApplication::font().family().toStdString();
        }
    }
}

TEST(DefaultFace, KeepsTheThreeByThreeCellsAtTheirHeight) {
    QFont cellFont = QApplication::font();
    // 160 px bold is the 3 x 3 cells' font.
    cellFont.setPixelSize(160);
    cellFont.setBold(true);
    // A one-line height over 180 px would push each cell past its place in the grid.
    EXPECT_LE(ui::minimumOneLineHeight(cellFont), 180);
}

} // namespace
