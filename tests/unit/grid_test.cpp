// The grid: the number generator, the batches "换一批" fills in, and the layouts of the four sizes,
// checked against the widgets themselves.

#include "grid/number_generator.h"
#include "grid_sizes.h"
#include "program_fixture.h"
#include "ui/controls/fonts.h"

#include <QLineEdit>
#include <algorithm>
#include <numeric>

using namespace testing_support;
using ui::Property;

namespace {

void pressNewBatch() {
    ui::FormWindow::current()->raise(ui::按钮1, ui::Event::Clicked);
}

// The numbers cells 1..count show; each text must be plain decimal, as a person reads it: no
// sign, no leading zero, no space.
std::vector<int> numbers(int count) {
    std::vector<int> result;
    for (int k = 1; k <= count; ++k) {
        const ui::Text shown = text(ui::cell(k));
        const int value = std::stoi("0" + shown);
        EXPECT_EQ(shown, value == 0 ? "" : std::to_string(value)) << "cell " << k;
        result.push_back(value);
    }
    return result;
}

// Everything of a cell that a handler may write, to tell that nothing changed.
struct CellState {
    QRect geometry;
    int fontPixels, colour, visible;
    ui::Text text;
    bool operator==(const CellState&) const = default;
};

std::vector<CellState> allCells() {
    std::vector<CellState> result;
    for (int k = 1; k <= ui::cellCount; ++k) {
        const auto* edit = static_cast<QLineEdit*>(ui::FormWindow::current()->widget(ui::cell(k)));
        result.push_back({edit->geometry(), edit->font().pixelSize(),
                          integer(ui::cell(k), Property::TextColour),
                          integer(ui::cell(k), Property::Visible), text(ui::cell(k))});
    }
    return result;
}

class GridTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ui::writeProperty(ui::时钟1, Property::TimerPeriod, 0);
        ui::writeProperty(ui::分组框2, Property::Visible, false);
    }
};

} // namespace

TEST(NumberGenerator, FirstValuesFromTheStartState) {
    // The well-known first outputs of this generator from state 1.
    grid::NumberGenerator generator;
    std::vector<int> values;
    for (int i = 0; i < 10; ++i) {
        values.push_back(generator.next());
    }
    EXPECT_EQ(values,
              (std::vector<int>{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}));
    // A draw is low + the next value modulo the range's width.
    const std::tuple<int, int, std::vector<int>> draws[] = {
        {1, 36, {6, 36, 35, 5, 18}}, {1, 9, {6, 9, 8}}, {1, 16, {10, 4, 15}}};
    for (const auto& [low, high, expected] : draws) {
        grid::NumberGenerator fresh;
        std::vector<int> drawn;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            drawn.push_back(fresh.draw(low, high));
        }
        EXPECT_EQ(drawn, expected) << low << ".." << high;
    }
}

TEST_F(GridTest, FirstTwoBatchesAtThreeByThreeAndTheSequenceGoesOnAcrossSizes) {
    pressNewBatch();
    EXPECT_EQ(numbers(9), (std::vector<int>{6, 9, 8, 5, 2, 4, 1, 3, 7}));
    pressNewBatch();
    EXPECT_EQ(numbers(9), (std::vector<int>{8, 6, 9, 4, 1, 7, 5, 3, 2}));
    // A change of size neither resets the generator nor draws from it: each press goes on where
    // the one before stopped. Worked out apart from the program, from the generator's rule; the
    // same working gives the two batches above and the first 4 x 4 batch of a run.
    const std::pair<int, std::vector<int>> pressesAfterThose[] = {
        {1, {12, 7, 16, 4, 11, 14, 10, 9, 6, 5, 13, 15, 3, 1, 8, 2}},
        {3, {11, 27, 31, 34, 18, 10, 12, 32, 25, 3,  30, 33, 29, 7,  22, 36, 4,  23,
             35, 17, 24, 8,  14, 16, 6,  26, 13, 15, 9,  1,  21, 20, 5,  2,  19, 28}},
        {0, {9, 3, 5, 2, 1, 6, 4, 7, 8}},
        {2, {18, 14, 5,  16, 8,  9,  17, 7,  12, 3,  10, 23, 6,
             4,  22, 13, 1,  20, 24, 2,  25, 15, 11, 19, 21}},
    };
    for (const auto& [item, expected] : pressesAfterThose) {
        chooseSize(item);
        pressNewBatch();
        const int n = item + 3;
        EXPECT_EQ(numbers(n * n), expected) << n << " x " << n;
    }
}

// "换一批" through real input: a press that the user drags off the button before letting go is no
// click and fills nothing; a click fills, and so does the space bar on the button it focused.
TEST_F(GridTest, TheButtonFillsOnAClickAndFromTheKeyboard) {
    const QPoint onButton = inWindow(ui::按钮1, {20, 10});
    const QPoint offButton = inWindow(ui::按钮1, {20, -60});
    QTest::mousePress(topLevel(), Qt::LeftButton, {}, onButton);
    QTest::mouseMove(topLevel(), offButton);
    QTest::mouseRelease(topLevel(), Qt::LeftButton, {}, offButton);
    EXPECT_EQ(numbers(9), std::vector<int>(9, 0)) << "released off the button";
    clickAt(ui::按钮1, {20, 10});
    EXPECT_EQ(numbers(9), (std::vector<int>{6, 9, 8, 5, 2, 4, 1, 3, 7}));
    ASSERT_EQ(QApplication::focusWidget(), window().widget(ui::按钮1));
    QTest::keyClick(topLevel(), Qt::Key_Space);
    EXPECT_EQ(numbers(9), (std::vector<int>{8, 6, 9, 4, 1, 7, 5, 3, 2}));
}

TEST_F(GridTest, APressWithNoSizeChangesNothingAndDrawsNothing) {
    ui::writeProperty(ui::组合框1, Property::CurrentItem, -1);
    const auto before = allCells();
    pressNewBatch();
    chooseSize(-1);
    EXPECT_EQ(allCells(), before);
    ui::writeProperty(ui::组合框1, Property::CurrentItem, 0);
    pressNewBatch();
    EXPECT_EQ(numbers(9), (std::vector<int>{6, 9, 8, 5, 2, 4, 1, 3, 7})) << "no draw was consumed";
}

TEST_F(GridTest, FirstBatchAtFourByFour) {
    chooseSize(1);
    pressNewBatch();
    EXPECT_EQ(numbers(16),
              (std::vector<int>{10, 4, 15, 5, 2, 13, 7, 3, 1, 12, 8, 14, 9, 16, 11, 6}));
}

TEST_F(GridTest, EveryBatchIsAPermutationAndTouchesOnlyTheShownCells) {
    for (const int item : {3, 2, 1, 0, 3}) {
        chooseSize(item);
        const int count = (item + 3) * (item + 3);
        const auto before = allCells();
        for (int press = 0; press < 3; ++press) {
            pressNewBatch();
            auto drawn = numbers(count);
            std::sort(drawn.begin(), drawn.end());
            std::vector<int> all(static_cast<std::size_t>(count));
            std::iota(all.begin(), all.end(), 1);
            EXPECT_EQ(drawn, all) << "size " << item;
        }
        const auto after = allCells();
        for (int k = 1; k <= ui::cellCount; ++k) {
            auto expected = before[static_cast<std::size_t>(k - 1)];
            if (k <= count) {
                expected.text =
                    after[static_cast<std::size_t>(k - 1)].text; // only the text is written
            }
            EXPECT_EQ(after[static_cast<std::size_t>(k - 1)], expected) << "cell " << k;
        }
    }
}

TEST_F(GridTest, LayoutsOfTheFourSizes) {
    for (int pass = 0; pass < 2; ++pass) { // the second pass re-lays a grid that holds numbers
        for (const GridSizeCase& size : gridSizes) {
            pressNewBatch();
            chooseSize(size.item);
            const auto cells = allCells();
            for (int k = 1; k <= size.n * size.n; ++k) {
                SCOPED_TRACE(testing::Message() << "N " << size.n << " cell " << k);
                const CellState& c = cells[static_cast<std::size_t>(k - 1)];
                EXPECT_EQ(c.geometry, cellPlace(size, k)) << "no cell grows with the form's face";
                EXPECT_EQ(c.fontPixels, size.fontPixels);
                const bool lit =
                    std::count(size.highlighted.begin(), size.highlighted.end(), k) > 0;
                EXPECT_EQ(c.colour, lit ? highlightColour : 0);
                EXPECT_EQ(c.visible, 1);
                EXPECT_EQ(c.text, "");
            }
            for (int k = size.n * size.n + 1; k <= ui::cellCount; ++k) {
                EXPECT_EQ(cells[static_cast<std::size_t>(k - 1)].visible, 0)
                    << "N " << size.n << " cell " << k;
            }
        }
    }
}

// A size can be picked while a cell has the focus: a turn of the mouse wheel over the size selector
// picks the next item without taking the focus. Hiding that cell gives no other cell the focus:
// the hidden cell keeps it, and has it still when a larger size shows it again.
TEST_F(GridTest, ALayoutThatHidesTheFocusedCellShowsNoCaretElsewhere) {
    chooseSize(3);
    clickAt(ui::cell(20), {45, 45});
    QWidget* const cell20 = window().widget(ui::cell(20));
    ASSERT_EQ(QApplication::focusWidget(), cell20);
    chooseSize(1);
    for (int k = 1; k <= 16; ++k) {
        EXPECT_FALSE(window().widget(ui::cell(k))->hasFocus()) << "cell " << k << " has the caret";
    }
    EXPECT_EQ(QApplication::focusWidget(), cell20) << "the hidden cell keeps the focus";
    chooseSize(3);
    EXPECT_EQ(QApplication::focusWidget(), cell20) << "and has it when it shows again";
}

TEST_F(GridTest, HiddenCellsKeepWhatTheyHadAndShowEmptyAgain) {
    chooseSize(3);
    pressNewBatch();
    const auto sixBySix = allCells();
    chooseSize(0);
    const auto threeByThree = allCells();
    for (int k = 10; k <= 36; ++k) {
        auto expected = sixBySix[static_cast<std::size_t>(k - 1)];
        expected.visible = 0;
        EXPECT_EQ(threeByThree[static_cast<std::size_t>(k - 1)], expected) << "cell " << k;
    }
    chooseSize(3);
    for (int k = 1; k <= 36; ++k) {
        EXPECT_EQ(text(ui::cell(k)), "") << "no old number shows again: cell " << k;
    }
}
