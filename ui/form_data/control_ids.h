#pragma once
// The identifiers of the main window and its controls. Handlers address controls by these names,
// which are the controls' own names in the form.

#include <cstdint>

namespace ui {

using ControlId = std::uint32_t;

inline constexpr ControlId 主窗口 = 0x52010001; // the main window itself

inline constexpr ControlId 计时1 = 0x1601030D;     // the countdown on the cover, from 10 down
inline constexpr ControlId 透明标签1 = 0x1601030C; // the cover's title
inline constexpr ControlId 透明标签2 = 0x1601030B; // the cover's preface text
inline constexpr ControlId 签名 = 0x160102D7;      // the signature, shown with the logo
inline constexpr ControlId 分组框2 = 0x160102B3;   // the cover, lying over the grid screen
inline constexpr ControlId 选择框1 = 0x160102D5;   // the agreement check box on the cover
inline constexpr ControlId Logo = 0x160102C3;      // the logo picture, shown with the signature
inline constexpr ControlId 时钟1 = 0x160102B7;     // the timer that ticks the countdown
inline constexpr ControlId 组合框1 = 0x1601008A;   // the size selector: 3x3 to 6x6
inline constexpr ControlId 按钮1 = 0x1601000C;     // the new-batch button
inline constexpr ControlId 点击进入 = 0x160102D0;  // the enter picture, the way to the grid
inline constexpr ControlId 底板 = 0x16010308;      // the cover's base; hides the logo again
inline constexpr ControlId 分组框1 = 0x16010002; // the grid screen: the cells, selector and button

// Grid cell k (1..36) is the edit box 编辑框k.
inline constexpr int cellCount = 36;
ControlId cell(int k);

} // namespace ui
