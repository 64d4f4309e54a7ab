/*
 * Builds and runs a Qt message box from a platform button-set number. buttonSet turns the number
 * into a list of button specs and the result that stands for escape. showMessageBox adds one push
 * button per spec, with its GBK label converted, and runs the box modally. It then maps the
 * clicked button back to its result.
 */
#include "operations/message_box.h"

#include "operations/operations.h"
#include "ui/texts/gbk_text.h"
#include "ui/texts/program_texts.h"

#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace operations {
namespace {

struct ButtonSpec {
    MessageBoxResult result;
    const char* label; // GBK
    QMessageBox::ButtonRole role;
};

constexpr ButtonSpec ok{resultOk, texts::buttons::ok, QMessageBox::AcceptRole};
constexpr ButtonSpec cancel{resultCancel, texts::buttons::cancel, QMessageBox::RejectRole};
constexpr ButtonSpec abort{resultAbort, texts::buttons::abort, QMessageBox::RejectRole};
constexpr ButtonSpec retry{resultRetry, texts::buttons::retry, QMessageBox::AcceptRole};
constexpr ButtonSpec ignore{resultIgnore, texts::buttons::ignore, QMessageBox::AcceptRole};
constexpr ButtonSpec yes{resultYes, texts::buttons::yes, QMessageBox::YesRole};
constexpr ButtonSpec no{resultNo, texts::buttons::no, QMessageBox::NoRole};

struct ButtonSet {
    std::vector<ButtonSpec> buttons;
    MessageBoxResult escape;
};

ButtonSet buttonSet(int number) {
    // Only the low four bits pick the set, so 0x24 gives Yes/No just as 4 does. 0 and every value
    // from 6 to 15 give OK alone.
    switch (number & 0xF) {
    case 1:
        return {{ok, cancel}, resultCancel};
    case 2:
        return {{abort, retry, ignore}, resultAbort};
    case 3:
        return {{yes, no, cancel}, resultCancel};
    case 4:
        return {{yes, no}, resultNo};
    case 5:
        return {{retry, cancel}, resultCancel};
    default:
        return {{ok}, resultOk};
    }
}

} // namespace

int showMessageBox(const ui::Text& text, int buttonSetNumber,
                   const std::optional<ui::Text>& caption, QWidget* owner) {
    const ButtonSet set = buttonSet(buttonSetNumber);
    QMessageBox box(owner);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(caption ? ui::fromGbk(*caption) : QString());
    box.setText(ui::fromGbk(text));
    std::vector<std::pair<QAbstractButton*, MessageBoxResult>> results;
    for (const ButtonSpec& button : set.buttons) {
        QPushButton* added = box.addButton(ui::fromGbk(button.label), button.role);
        results.emplace_back(added, button.result);
        // The button whose result equals the set's escape result becomes the escape button, so Esc
        // presses it.
        if (button.result == set.escape) {
            box.setEscapeButton(added);
        }
    }
    // The set's first button is the default, for example Yes in set 4. Every case in buttonSet
    // lists at least one button, so front() always has an element.
    box.setDefaultButton(static_cast<QPushButton*>(results.front().first));
    box.exec();
    // The clicked button is looked up among the added ones. If none of them matches, the set's
    // escape result is returned, for example No for set 4.
    for (const auto& [button, result] : results) {
        if (box.clickedButton() == button) {
            return result;
        }
    }
    return set.escape;
}

} // namespace operations
