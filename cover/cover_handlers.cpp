#include "cover/cover_handlers.h"

#include "operations/operations.h"
#include "ui/form/properties.h"
#include "ui/form_data/number_grid.h"
#include "ui/texts/program_texts.h"

namespace cover {

using namespace ui;
using namespace operations;

namespace {

constexpr int tickPeriod = 1000;
constexpr int enterPause = 500;

} // namespace

// The window starts with the cover over the 3 x 3 grid: cells 1 to 9 are that grid, the
// highlighted cell 5 its centre; 10 to 36 are only in the larger sizes.
void setStartState() {
    for (int k = 1; k <= cellCount; ++k) {
        writeProperty(cell(k), Property::InputMode, 1); // read-only
    }
    for (int k = 1; k <= 9; ++k) {
        writeProperty(cell(k), Property::Visible, true);
    }
    for (int k = 10; k <= cellCount; ++k) {
        writeProperty(cell(k), Property::Visible, false);
    }
    // The cover fills the grid screen: 573 x 616 is the size of 分组框1, whose place it takes.
    writeProperty(分组框2, Property::Left, 0);
    writeProperty(分组框2, Property::Top, 0);
    writeProperty(分组框2, Property::Width, 573);
    writeProperty(分组框2, Property::Height, 616);
    writeProperty(cell(5), Property::TextColour, static_cast<std::int32_t>(highlightColour));
    // Cell 36 is hidden in the 3 x 3 grid: it holds the focus while the window shows no caret and
    // keys do nothing but Esc, until a 6 x 6 grid shows it with its caret.
    setFocus(cell(36));
    writeProperty(组合框1, Property::CurrentItem, 0);
    writeProperty(Logo, Property::Visible, false);
    writeProperty(签名, Property::Visible, false);
    writeProperty(时钟1, Property::TimerPeriod, tickPeriod);
}

void askAgreement() {
    if (readProperty(选择框1, Property::Checked).flag()) {
        writeProperty(选择框1, Property::Checked, true);
        return;
    }
    writeProperty(选择框1, Property::Checked, false);
    writeProperty(时钟1, Property::TimerPeriod, 0);
    if (messageBox(texts::exitQuestion, buttonsYesNo, Text(texts::exitCaption)) != resultNo) {
        destroyWindow(主窗口);
    }
    writeProperty(时钟1, Property::TimerPeriod, tickPeriod);
    writeProperty(选择框1, Property::Checked, true);
}

void countdownTick() {
    const double next = toNumber(readProperty(计时1, Property::Text).text()) - 1;
    writeProperty(计时1, Property::Text, toText(next));
    if (compareText(readProperty(计时1, Property::Text).text(), "0") == 0) {
        writeProperty(分组框2, Property::Visible, false);
    }
}

void showLogoAndSignature() {
    writeProperty(Logo, Property::Visible, true);
    writeProperty(签名, Property::Visible, true);
}

void enter() {
    sleepMs(enterPause);
    writeProperty(分组框2, Property::Visible, false);
}

void hideLogoAndSignature() {
    writeProperty(Logo, Property::Visible, false);
    writeProperty(签名, Property::Visible, false);
}

} // namespace cover
