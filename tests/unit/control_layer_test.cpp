// The control layer on the real widgets: property ranges and effects, events, stacking and mouse
// targeting, focus.

#include "form_face.h"
#include "grid_sizes.h"
#include "program_fixture.h"
#include "ui/controls/fonts.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTimer>

using namespace testing_support;
using ui::Property;

namespace {

// Looks the timer up by its object name among the window widget's descendants. Qt's findChild
// gives null when no descendant has that name, which is why the period test asserts non-null
// before using it.
QTimer* timerOf(ui::FormWindow& window) {
    return window.windowWidget().findChild<QTimer*>(QString("时钟1"));
}

} // namespace

// Each case writes one value and reads it back through integer(). Together the cases show the
// bounds the layer keeps: positions within ±32627, sizes from 0 to 32627, input mode from 0 to 11,
// the combo's current item from -1 to 3, a period of at least 0, and a checked value of 7 reading
// as 1.
TEST_F(FormWindowTest, ValuesOutOfRangeAreClamped) {
    struct Case {
        ui::ControlId control;
        Property property;
        int written, stored;
    };
    // The Top case on 分组框2 shows that a panel is held to the same bound as a cell. The CurrentItem
    // 2 case shows that an in-range value is stored unchanged.
    const Case cases[] = {
        {ui::cell(10), Property::Left, -40000, -32627},
        {ui::cell(10), Property::Left, 40000, 32627},
        {ui::cell(10), Property::Top, -32627, -32627},
        {ui::分组框2, Property::Top, 32767, 32627},
        {ui::cell(10), Property::Width, -5, 0},
        {ui::cell(10), Property::Width, 99999, 32627},
        {ui::分组框2, Property::Height, -1, 0},
        {ui::cell(10), Property::InputMode, 12, 11},
        {ui::cell(10), Property::InputMode, -3, 0},
        {ui::组合框1, Property::CurrentItem, 9, 3},
        {ui::组合框1, Property::CurrentItem, -7, -1},
        {ui::组合框1, Property::CurrentItem, 2, 2},
        {ui::时钟1, Property::TimerPeriod, -5, 0},
        {ui::选择框1, Property::Checked, 7, 1},
    };
    // All cases write to the one fixture window in turn, and each reads back only the property it
    // has just written, so earlier cases cannot hide a failure.
    for (const auto& c : cases) {
        ui::writeProperty(c.control, c.property, c.written);
        // The control id prints in hex, then std::dec switches the stream back so the property and
        // the value print in decimal.
        EXPECT_EQ(integer(c.control, c.property), c.stored)
            << "control " << std::hex << c.control << std::dec << " property " << int(c.property)
            << " wrote " << c.written;
    }
}

// Cell 1 starts at 180 x 180. Each write changes only its own coordinate, so Left 40, Top 50,
// Width 90 and Height 200 end at the rectangle (40, 50, 90, 200).
TEST_F(FormWindowTest, GeometryWritesMoveAndResizeTheWidget) {
    QWidget* cell = window().widget(ui::cell(1));
    ui::writeProperty(ui::cell(1), Property::Left, 40);
    ui::writeProperty(ui::cell(1), Property::Top, 50);
    EXPECT_EQ(cell->geometry(), QRect(40, 50, 180, 180)) << "a move keeps the size";
    ui::writeProperty(ui::cell(1), Property::Width, 90);
    EXPECT_EQ(cell->geometry(), QRect(40, 50, 90, 180))
        << "a resize keeps the corner and the other side";
    ui::writeProperty(ui::cell(1), Property::Height, 200);
    EXPECT_EQ(cell->geometry(), QRect(40, 50, 90, 200));
}

TEST_F(FormWindowTest, FontSizeWritesFollowTheScreenResolution) {
    // The pixel sizes listed in gridSizes hold only at 96 dpi, so the test stops if the screen
    // reports any other resolution.
    ASSERT_EQ(ui::screenDpiY(), 96);
    auto* edit = static_cast<QLineEdit*>(window().widget(ui::cell(1)));
    // Each grid size's point value must give its listed pixel size. The write after the loop
    // checks the form's small-cell size the same way.
    for (const GridSizeCase& size : gridSizes) {
        ui::writeProperty(ui::cell(1), Property::FontSize, size.fontPoints);
        EXPECT_EQ(edit->font().pixelSize(), size.fontPixels) << size.fontPoints;
    }
    ui::writeProperty(ui::cell(1), Property::FontSize, formSmallCellPoints);
    EXPECT_EQ(edit->font().pixelSize(), formSmallCellPixels);
}

TEST_F(FormWindowTest, FontSizeWritesKeepTheDigitsBoldOnScreen) {
    // The ink of the cell's digit against the same digit drawn at normal weight in the same face
    // and size; the box's own edge is taken out by grabbing it empty too.
    const auto inkOf = [](const QImage& image) {
        // Ink is the sum of 255 minus the grey level over every pixel. A white image sums to 0,
        // and each black pixel adds 255.
        double ink = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                ink += 255 - qGray(image.pixel(x, y));
            }
        }
        return ink;
    };
    show();
    QWidget* edit = window().widget(ui::cell(1));
    for (const GridSizeCase& size : gridSizes) {
        const int pixels = size.fontPixels;
        ui::writeProperty(ui::cell(1), Property::FontSize, size.fontPoints);
        ui::writeProperty(ui::cell(1), Property::Text, "");
        // The empty box's ink covers its frame and background. Subtracting it leaves bold holding
        // the digit's ink alone.
        const double empty = inkOf(edit->grab().toImage());
        ui::writeProperty(ui::cell(1), Property::Text, "8");
        const double bold = inkOf(edit->grab().toImage()) - empty;

        // The reference is the same digit drawn centred in black on white, in the default GUI face
        // at normal weight and the same pixel size, on an image the size of the box.
        QFont normal(ui::defaultGuiFace());
        normal.setPixelSize(pixels);
        QImage reference(edit->size(), QImage::Format_RGB32);
        reference.fill(Qt::white);
        QPainter painter(&reference);
        painter.setFont(normal);
        painter.setPen(Qt::black);
        painter.drawText(reference.rect(), Qt::AlignCenter, QStringLiteral("8"));
        painter.end();
        // The cell's digit must carry at least a quarter more ink than normal weight. For example,
        // a reference of 40,000 requires 50,000 or more from the cell.
        EXPECT_GE(bold, 1.25 * inkOf(reference)) << pixels << " px";
    }
}

TEST_F(FormWindowTest, AFontTooHighForTheBoxGrowsItDownwards) {
    // Cell 20 stands 48 x 32 at (80, 72). It grows to its font's line height plus a 2 px edge
    // above and below; at 12 px the line fits. A box high enough does not shrink.
    const QRect form(80, 72, 48, 32);
    QWidget* cell = window().widget(ui::cell(20));
    // The first write uses the form's own size, and the rectangle must come out exactly as the
    // form gives it.
    ui::writeProperty(ui::cell(20), Property::FontSize, formSmallCellPoints);
    EXPECT_EQ(cell->geometry(), form);
    // Each write's expected rectangle keeps the form's corner and width. Only the height changes,
    // to that font's line height plus 4 px.
    for (auto size = std::rbegin(gridSizes); size != std::rend(gridSizes); ++size) {
        ui::writeProperty(ui::cell(20), Property::FontSize, size->fontPoints);
        EXPECT_EQ(
            cell->geometry(),
            form.adjusted(0, 0, 0, formFace.lineHeights.at(size->fontPixels) + 4 - form.height()))
            << size->fontPoints << " points";
    }
    // Since the loop runs in reverse, it ends on gridSizes[0]. Going back to the small-cell size
    // afterwards keeps that grown height instead of returning to the form's 32.
    ui::writeProperty(ui::cell(20), Property::FontSize, formSmallCellPoints);
    EXPECT_EQ(cell->geometry().height(), formFace.lineHeights.at(gridSizes[0].fontPixels) + 4)
        << "no shrinking";
}

TEST_F(FormWindowTest, TextWritesRaiseContentChangedOnceAndRoundTripGbk) {
    int changed = 0;
    // The handler both counts and checks. This shows that one write raises exactly one event, and
    // that the stored bytes are already the new text when the handler runs.
    window().bind(ui::cell(3), ui::Event::ContentChanged, [&](const ui::EventArgs&) {
        ++changed;
        EXPECT_EQ(text(ui::cell(3)), "\xc7\xb0\xd1\xd4")
            << "the write has taken effect when the event runs";
    });
    ui::writeProperty(ui::cell(3), Property::Text, "\xc7\xb0\xd1\xd4"); // 前言
    EXPECT_EQ(changed, 1);
    // The widget shows the bytes converted to a QString. The stored bytes and the shown string
    // must be two encodings of the same text.
    EXPECT_EQ(static_cast<QLineEdit*>(window().widget(ui::cell(3)))->text(), QString("前言"));

    // A longer text is taken from another label, 84 bytes long, and written into 计时1. It must read
    // back byte for byte.
    const ui::Text preface = text(ui::透明标签2);
    EXPECT_EQ(preface.size(), 84u);
    ui::writeProperty(ui::计时1, Property::Text, preface);
    EXPECT_EQ(text(ui::计时1), preface);
}

TEST_F(FormWindowTest, ReadOnlyModeKeepsColoursAndBlocksTyping) {
    show();
    // Input mode 1 makes the box read-only, as the isReadOnly check below confirms.
    ui::writeProperty(ui::cell(5), Property::InputMode, 1);
    ui::writeProperty(ui::cell(5), Property::TextColour, 8429696);
    ui::writeProperty(ui::cell(5), Property::Text, "8");
    auto* edit = static_cast<QLineEdit*>(window().widget(ui::cell(5)));
    EXPECT_TRUE(edit->isReadOnly());
    // The lambda checks two things. A pixel well inside the box must be plain white rather than a
    // disabled grey, and some pixels must be exactly (128, 160, 128), the text colour.
    const auto expectColours = [edit](const char* when) {
        const QImage image = edit->grab().toImage();
        EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::white))
            << "a read-only box is not greyed, " << when;
        EXPECT_GT(pixelsOf(image, QColor(128, 160, 128)), 0)
            << "the digit is drawn in the text colour, " << when;
    };
    expectColours("in the active window");
    {
        // Another window takes the activation, as when the user clicks another program.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        // Activation changes arrive through the event loop. The check therefore waits until the
        // box reports its window as inactive before grabbing it.
        ASSERT_TRUE(waitUntil([&] { return !edit->isActiveWindow(); }));
        expectColours("while the window is not the active one");
    }
    // The window is reactivated and the box focused so that the key clicks do reach it. Text still
    // reading "8" then shows that read-only mode blocked the typing, not a lack of focus.
    QApplication::setActiveWindow(edit->window());
    edit->setFocus();
    QTest::keyClicks(edit, "123");
    EXPECT_EQ(text(ui::cell(5)), "8");
}

TEST_F(FormWindowTest, OnlyAClickOnTheTextLineMovesTheCaret) {
    // A 6 x 6 cell: 90 high, its 60 px font's line 64 high, centred inside the 2 px edges, which
    // leaves a strip of 11 px above and below the line. A click or a drag in a strip gives the box
    // the focus and leaves the caret where it was.
    const GridSizeCase& six = gridSizes[3];
    const ui::ControlId id = ui::cell(1);
    ui::writeProperty(id, Property::Width, six.cellSize);
    ui::writeProperty(id, Property::Height, six.cellSize);
    ui::writeProperty(id, Property::FontSize, six.fontPoints);
    ui::writeProperty(id, Property::InputMode, 1);
    ui::writeProperty(id, Property::Text, "6");
    for (int k = 10; k <= ui::cellCount; ++k) { // the small cells lie over cell 1
        ui::writeProperty(ui::cell(k), Property::Visible, false);
    }
    ui::writeProperty(ui::分组框2, Property::Visible, false);
    show();
    auto* edit = static_cast<QLineEdit*>(window().widget(id));
    // For the 90 px cell, middle is 45, on the text line. With 2 px edges and a 64 px line centred
    // in the 86 px between them, the strips run from 2 to 12 and from 77 to 87, so 6 and 83 fall
    // inside them.
    const int middle = six.cellSize / 2;
    const int left = 10;      // left of the digit
    const int right = 75;     // right of it
    const int aboveLine = 6;  // in the strip above the line
    const int belowLine = 83; // in the strip below it

    clickAt(id, {left, middle});
    ASSERT_TRUE(edit->hasFocus());
    ASSERT_EQ(edit->cursorPosition(), 0) << "a click on the line puts the caret before the digit";
    clickAt(id, {right, aboveLine});
    clickAt(id, {right, belowLine});
    // A double-click let through from the lower strip would select the digit. The empty selection
    // below shows that it was held back.
    QTest::mouseDClick(topLevel(), Qt::LeftButton, {}, inWindow(id, {right, belowLine}));
    EXPECT_EQ(edit->cursorPosition(), 0) << "clicks from the strips";
    EXPECT_EQ(edit->selectedText(), QString());

    // From here the caret stands after the digit, so the drag below has a position to disturb.
    clickAt(id, {right, middle});
    ASSERT_EQ(edit->cursorPosition(), 1) << "a click on the line after the digit";
    // A drag from the strip across the digit to its left: each move, let through, would select
    // the digit and put the caret before it.
    pressAt(id, {right, aboveLine});
    QTest::mouseMove(topLevel(), inWindow(id, {left, middle}));
    QTest::mouseRelease(topLevel(), Qt::LeftButton, {}, inWindow(id, {left, middle}));
    EXPECT_EQ(edit->cursorPosition(), 1) << "a drag from the strip leaves the caret";
    EXPECT_EQ(edit->selectedText(), QString()) << "and selects nothing";

    // Focus moves to the button first, so the next click can show that a strip click takes the
    // focus without moving the caret.
    window().widget(ui::按钮1)->setFocus();
    clickAt(id, {left, aboveLine});
    EXPECT_TRUE(edit->hasFocus()) << "a click in a strip gives the focus";
    EXPECT_EQ(edit->cursorPosition(), 1);
    clickAt(id, {left, middle});
    EXPECT_EQ(edit->cursorPosition(), 0) << "a click on the line before the digit";
}

TEST_F(FormWindowTest, ASelectionShowsOnlyWhileItsBoxHasTheFocus) {
    ui::writeProperty(ui::cell(5), Property::InputMode, 1);
    ui::writeProperty(ui::cell(5), Property::Text, "8");
    ui::writeProperty(ui::分组框2, Property::Visible, false);
    show();
    QWidget* edit = window().widget(ui::cell(5));
    // The Active group's highlight colour is read once. Later grabs look for that exact colour
    // whichever window is active.
    const QColor selection = edit->palette().color(QPalette::Active, QPalette::Highlight);
    const auto selectionShown = [&] { return pixelsOf(edit->grab().toImage(), selection) > 0; };
    // The point (90, 90) lies inside cell 5, and the double-click there selects its "8".
    QTest::mouseDClick(topLevel(), Qt::LeftButton, {}, inWindow(ui::cell(5), {90, 90}));
    ASSERT_TRUE(selectionShown()) << "a double-click selects the number";
    {
        // Another window takes the activation, and with it the keyboard focus.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        ASSERT_TRUE(waitUntil([&] { return !edit->isActiveWindow(); }));
        EXPECT_FALSE(selectionShown()) << "while the window is not the active one";
    }
    QApplication::setActiveWindow(edit->window());
    // Keyboard focus comes back to the box through the event loop, hence the wait before looking
    // for the highlight again.
    ASSERT_TRUE(waitUntil([&] { return edit->hasFocus(); }));
    EXPECT_TRUE(selectionShown()) << "the box has the focus again";
}

TEST_F(FormWindowTest, CheckedWritesRaiseNoEventButAUserClickDoes) {
    show();
    std::vector<int> seen;
    window().bind(ui::选择框1, ui::Event::Clicked, [&](const ui::EventArgs&) {
        seen.push_back(integer(ui::选择框1, Property::Checked));
    });
    // Two writes, one unchecking and one checking the box, must leave seen empty, because writes
    // raise no Clicked event.
    ui::writeProperty(ui::选择框1, Property::Checked, false);
    ui::writeProperty(ui::选择框1, Property::Checked, true);
    EXPECT_TRUE(seen.empty());
    auto* box = static_cast<QCheckBox*>(window().widget(ui::选择框1));
    // The click lands 10 px in from the left at half height. The handler reads Checked as 0, so
    // the click had already turned the box off from its written true before the event ran.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, box->height() / 2));
    EXPECT_EQ(seen, std::vector<int>{0}) << "the box toggles before the clicked event";
}

TEST_F(FormWindowTest, ListItemSelectedIsQueuedAndRaisedForEveryAcceptedChoice) {
    ui::writeProperty(ui::分组框2, Property::Visible, false);
    show();
    int selected = 0;
    window().bind(ui::组合框1, ui::Event::ListItemSelected,
                  [&](const ui::EventArgs&) { ++selected; });
    // processEvents runs anything the writes may have queued. A count of zero then means the
    // writes raised nothing, not that a queued event is still waiting.
    ui::writeProperty(ui::组合框1, Property::CurrentItem, 0);
    ui::writeProperty(ui::组合框1, Property::CurrentItem, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(selected, 0) << "writes raise no event";

    auto* combo = static_cast<QComboBox*>(window().widget(ui::组合框1));
    // Item 1 is chosen twice. The second pick re-chooses the current item and must still raise the
    // event once.
    for (const int item : {1, 1}) {
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(waitUntil([&] { return list->isVisible(); }));
        const int before = selected;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(item, 0)).center());
        // Straight after the click the count is unchanged, because the event is queued and runs
        // only during the wait below.
        EXPECT_EQ(selected, before) << "not raised inside the user's action";
        EXPECT_TRUE(waitUntil([&] { return selected == before + 1; }));
        EXPECT_EQ(integer(ui::组合框1, Property::CurrentItem), item);
    }
}

TEST_F(FormWindowTest, TheClosedListIsAsHighAsQtMakesAListOfItsFontAndItems) {
    const auto* combo = static_cast<QComboBox*>(window().widget(ui::组合框1));
    QComboBox plain; // Qt's own measure: every item laid out, the default size policy
    plain.setFont(combo->font());
    for (int i = 0; i < combo->count(); ++i) {
        plain.addItem(combo->itemText(i));
    }
    // The closed combo must be exactly as high as the plain QComboBox asks to be, even though its
    // Height property reads the larger combined value.
    EXPECT_EQ(combo->height(), plain.sizeHint().height());
    EXPECT_EQ(combo->width(), 82) << "the form's width";
    EXPECT_EQ(integer(ui::组合框1, Property::Height), 160)
        << "its height reads as the closed field together with the opened list";
}

TEST_F(FormWindowTest, TimerPeriodWritesStartRestartAndLeaveAlone) {
    QTimer* timer = timerOf(window());
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive()) << "period 0 in the form: stopped";
    ui::writeProperty(ui::时钟1, Property::TimerPeriod, 1000);
    ASSERT_TRUE(timer->isActive());
    // After about 400 ms of a 1000 ms period, roughly 600 ms remain. Rewriting the same period
    // must not restart the timer, so the remaining time can only have fallen.
    QTest::qWait(400);
    const int remaining = timer->remainingTime();
    ui::writeProperty(ui::时钟1, Property::TimerPeriod, 1000);
    EXPECT_LE(timer->remainingTime(), remaining)
        << "the same period leaves a running timer undisturbed";
    ui::writeProperty(ui::时钟1, Property::TimerPeriod, 0);
    EXPECT_FALSE(timer->isActive());
    ui::writeProperty(ui::时钟1, Property::TimerPeriod, 1000);
    // Writing 0 stops the timer, and writing 1000 then starts a fresh interval, so more than 900
    // of its 1000 ms remain.
    EXPECT_GT(timer->remainingTime(), 900) << "0 then 1000 restarts the interval";
}

TEST_F(FormWindowTest, HidingAContainerHidesItsContentsWhichKeepTheirFlags) {
    show();
    ui::writeProperty(ui::分组框2, Property::Visible, false);
    EXPECT_FALSE(window().widget(ui::计时1)->isVisible());
    // Hiding the panel hides 计时1 on screen, while 计时1's own Visible property still reads 1.
    EXPECT_EQ(integer(ui::计时1, Property::Visible), 1);
    ui::writeProperty(ui::分组框2, Property::Visible, true);
    EXPECT_TRUE(window().widget(ui::计时1)->isVisible());
}

TEST_F(FormWindowTest, MouseEventsGoToTheTopmostControlUnderThePointer) {
    show();
    std::vector<std::pair<ui::ControlId, QPoint>> moves;
    for (const ui::ControlId id : {ui::点击进入, ui::底板}) {
        // Each binding captures its own id, so a recorded move names the control that received it,
        // together with the event's x and y.
        window().bind(id, ui::Event::MouseMoved, [&moves, id](const ui::EventArgs& a) {
            moves.push_back({id, QPoint(a.x, a.y)});
        });
    }
    struct Case {
        const char* where;
        ui::ControlId over;
        QPoint at;
        ui::ControlId expected; // 0: no bound control gets it
    };
    const Case cases[] = {
        {"enter picture", ui::点击进入, {10, 20}, ui::点击进入},
        {"uncovered base label", ui::底板, {100, 200}, ui::底板},
        {"logo over the base label", ui::Logo, {10, 10}, 0},
        {"the preface's strip over the base label", ui::底板, {150, 40}, 0},
        {"check box over the base label", ui::选择框1, {150, 10}, 0},
        {"cover outside the base label", ui::分组框2, {50, 300}, 0},
    };
    // Each case moves the pointer to a point given in the coordinates of the control named over. A
    // zero in expected means neither bound control, 点击进入 or 底板, may record a move there.
    for (const auto& c : cases) {
        moves.clear();
        moveMouseTo(c.over, c.at);
        if (c.expected == 0) {
            EXPECT_TRUE(moves.empty()) << c.where;
        } else {
            ASSERT_EQ(moves.size(), 1u) << c.where;
            EXPECT_EQ(moves[0].first, c.expected) << c.where;
            EXPECT_EQ(moves[0].second, c.at) << c.where << ": in the control's own coordinates";
        }
    }
    ui::writeProperty(ui::分组框2, Property::Visible, false);
    moves.clear();
    // The pointer moves to (260, 500) in the top-level window. With 分组框2 hidden, no bound control
    // may record that move.
    QTest::mouseMove(topLevel(), QPoint(260, 500));
    EXPECT_TRUE(moves.empty()) << "hidden controls get no mouse input";
}

TEST_F(FormWindowTest, EachPanelStacksItsControlsInTheFormsOrder) {
    // Top to bottom among the controls of each container.
    QStringList grid{"分组框2"};
    // The grid's order, top to bottom, starts with 分组框2, then 编辑框36 down to 编辑框13, then the fixed
    // list that follows.
    for (int k = 36; k >= 13; --k) {
        grid << QString("编辑框%1").arg(k);
    }
    grid +=
        QStringList{"组合框1", "按钮1",   "编辑框10", "编辑框11", "编辑框12", "编辑框9", "编辑框8",
                    "编辑框7", "编辑框4", "编辑框5",  "编辑框6",  "编辑框3",  "编辑框2", "编辑框1"};
    const std::pair<ui::ControlId, QStringList> panels[] = {
        {ui::分组框1, grid},
        {ui::分组框2,
         {"计时1", "透明标签1", "透明标签2", "签名", "选择框1", "Logo", "点击进入", "底板"}},
    };
    // Qt keeps siblings bottom to top in the order of their parent's children.
    const auto topToBottom = [](const QWidget& parent) {
        QStringList names;
        const QObjectList children = parent.children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            // Only named widgets count. Children that are not widgets, or that have no object
            // name, are skipped.
            if ((*it)->isWidgetType() && !(*it)->objectName().isEmpty()) {
                names << (*it)->objectName();
            }
        }
        return names;
    };
    for (const auto& [panel, expected] : panels) {
        EXPECT_EQ(topToBottom(*window().widget(panel)), expected);
    }
    // The window widget itself holds a single named widget child, 分组框1.
    EXPECT_EQ(topToBottom(window().windowWidget()), QStringList{"分组框1"});
}

namespace {

// The columns of the countdown's area that hold its red ink as it reaches the screen. The offscreen
// platform's screen grab reads the window's backing store, which keeps whatever was painted before
// and not painted over since, where QWidget::grab would paint the widget anew.
std::vector<int> redColumnsOnScreen(ui::FormWindow& window) {
    QWidget& top = window.windowWidget();
    // The area is a 40 x 40 square starting at 计时1's top-left corner, mapped into the top-level
    // widget's coordinates.
    const QRect area(window.widget(ui::计时1)->mapTo(&top, QPoint(0, 0)), QSize(40, 40));
    const QImage shot =
        top.screen()
            ->grabWindow(top.winId(), area.x(), area.y(), area.width(), area.height())
            .toImage();
    std::vector<int> columns;
    for (int x = 0; x < shot.width(); ++x) {
        for (int y = 0; y < shot.height(); ++y) {
            const QColor c = shot.pixelColor(x, y);
            // A pixel counts as red when its red exceeds 200 and its green and blue are each below
            // 90. The first such pixel adds its column once, then the scan moves on to the next
            // column.
            if (c.red() > 200 && c.green() < 90 && c.blue() < 90) {
                columns.push_back(x);
                break;
            }
        }
    }
    return columns;
}

} // namespace

TEST_F(FormWindowTest, ANewCaptionLeavesNoTraceOfTheOldOne) {
    show();
    // At 29 px "10" has red ink in 21 of the 40 columns (9 to 33), "9" in 13 (14 to 26).
    ui::writeProperty(ui::计时1, Property::Text, "10");
    // At least 18 of the 21 columns of "10" must show red before the caption changes, so the old
    // ink is known to be on screen.
    ASSERT_TRUE(waitUntil([&] { return redColumnsOnScreen(window()).size() >= 18; }))
        << "two digits in red reach the screen";
    ui::writeProperty(ui::计时1, Property::Text, "9");
    // "9" alone gives 13 columns. Allowing up to 15 leaves room for stray edge pixels while ruling
    // out the 21 of "10".
    EXPECT_TRUE(waitUntil([&] {
        const std::vector<int> red = redColumnsOnScreen(window());
        return !red.empty() && red.size() <= 15;
    })) << "only one digit's red remains: no trace of the old caption";
    const std::vector<int> red = redColumnsOnScreen(window());
    ASSERT_FALSE(red.empty());
    // "9" spans columns 14 to 26. With two columns of slack each side, its red must start at 12 or
    // later and end at 28 or earlier.
    EXPECT_GE(red.front(), 12) << "the one digit stands in the middle";
    EXPECT_LE(red.back(), 28);
}

TEST_F(FormWindowTest, FocusOnAHiddenCellShowsNoCaretAndTypingChangesNothing) {
    for (int k = 1; k <= ui::cellCount; ++k) {
        ui::writeProperty(ui::cell(k), Property::InputMode, 1);
    }
    ui::writeProperty(ui::cell(36), Property::Visible, false);
    // Focus is given to cell 36 while it is hidden and before the window is shown.
    window().giveFocus(ui::cell(36));
    ui::writeProperty(ui::分组框2, Property::Visible, false);
    show();
    // The layer still names cell 36 as the focus holder, while Qt's focus widget is not a line
    // edit at all.
    EXPECT_EQ(window().focusHolder(), ui::cell(36));
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr)
        << "no shown cell has the caret";
    // The keys go to whatever widget Qt has focused. Cells 1 to 9 must all stay empty afterwards.
    QTest::keyClicks(QApplication::focusWidget(), "12");
    for (int k = 1; k <= 9; ++k) {
        EXPECT_EQ(text(ui::cell(k)), "") << k;
    }
    clickAt(ui::cell(5), {90, 90});
    EXPECT_EQ(QApplication::focusWidget(), window().widget(ui::cell(5)))
        << "a click gives a cell the focus";
}

TEST_F(FormWindowTest, LabelsDrawOnlyTheirCaptionWithShadowAndAlignment) {
    // Rendered alone onto black, a label shows what it paints itself: no background of its own.
    const auto render = [&](ui::ControlId id) {
        QWidget* label = window().widget(id);
        QImage image(label->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        // Passing only DrawChildren leaves out the window background, so the image shows just what
        // the label and its children paint onto the black.
        label->render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    };
    struct Ink {
        int white = 0, coloured = 0, firstRow = -1;
    };
    const auto inkOf = [](const QImage& image) {
        Ink ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c == QColor(Qt::black)) {
                    continue;
                }
                // firstRow keeps the first row holding any non-black pixel. Each such pixel counts
                // as white when all three channels exceed 240, and as coloured otherwise.
                ink.firstRow = ink.firstRow < 0 ? y : ink.firstRow;
                (c.red() > 240 && c.green() > 240 && c.blue() > 240 ? ink.white : ink.coloured)++;
            }
        }
        return ink;
    };
    const Ink preface = inkOf(render(ui::透明标签2));
    EXPECT_GT(preface.white, 100) << "the white shadow";
    EXPECT_GT(preface.coloured, 1000);
    EXPECT_LT(preface.firstRow, 12) << "with word wrap the lines run down from the top edge";
    const Ink countdown = inkOf(render(ui::计时1));
    EXPECT_EQ(countdown.white, 0) << "no shadow where the form asks for none";
    EXPECT_GT(countdown.firstRow, 3) << "one line, centred vertically";
    // 底板 renders with no coloured pixel, so an empty label adds nothing to the black.
    EXPECT_EQ(inkOf(render(ui::底板)).coloured, 0) << "an empty label paints nothing";
}
