// The window that the form builds, as a person meets it: where each control stands and in which
// panel, its text, colours and font read from the widgets and from what they paint, which controls
// the keyboard reaches, the pointers, and that only the form's events do anything.

#include "form_face.h"
#include "grid_sizes.h"
#include "program_fixture.h"
#include "ui/texts/gbk_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <set>

using namespace testing_support;
using ui::Property;

namespace {

// The control's widget, found by its name in the window's widget tree.
QWidget* named(const QString& name) {
    return ui::FormWindow::current()->windowWidget().findChild<QWidget*>(name);
}

// The widgets of the window's 48 controls that have one (all but the timer): what the window and
// its two panels hold, without the parts that Qt builds inside a control.
QList<QWidget*> controlWidgets() {
    const QWidget& top = ui::FormWindow::current()->windowWidget();
    QList<QWidget*> controls;
    for (QWidget* widget : top.findChildren<QWidget*>()) {
        QWidget* container = widget->parentWidget();
        if (container == &top || qobject_cast<QGroupBox*>(container)) {
            controls << widget;
        }
    }
    return controls;
}

QString containerOf(const QWidget& widget) {
    return widget.parentWidget()->objectName();
}

// What a label paints by itself, on a grey that none of its colours is.
QImage paintedAlone(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(QColor(90, 90, 90));
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// The columns from the left and from the right edge to the first column that is not `blank`.
std::pair<int, int> inkMargins(const QImage& image, const QColor& blank) {
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != blank) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, image.width() - 1 - right};
}

} // namespace

TEST_F(FormWindowTest, OnePanelFillsTheWindowAndTheWhiteCoverLiesOverAllOfIt) {
    QWidget* grid = named("分组框1");
    QWidget* cover = named("分组框2");
    ASSERT_TRUE(grid && cover);
    EXPECT_EQ(grid->parentWidget(), &window().windowWidget());
    EXPECT_EQ(grid->geometry(), QRect(1, 0, 573, 616));
    EXPECT_EQ(containerOf(*cover), "分组框1");
    EXPECT_EQ(cover->geometry(), QRect(0, 0, 573, 616));

    show();
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    ASSERT_NE(buttonFace, QColor(Qt::white)) << "the two panels would look alike";
    const QPoint blankOfTheCover(40, 300); // left of the preface and the base label
    const QPoint blankOfTheGrid(9, 300);   // left of the grid's first column
    const auto shownAt = [&](QPoint inGrid) {
        return window().windowWidget().grab().toImage().pixelColor(grid->mapToParent(inGrid));
    };
    EXPECT_EQ(shownAt(blankOfTheCover), QColor(Qt::white));
    ui::writeProperty(ui::分组框2, Property::Visible, false);
    EXPECT_EQ(shownAt(blankOfTheGrid), buttonFace);
}

TEST_F(FormWindowTest, EveryControlStandsInItsPanelAtItsPlace) {
    struct Row {
        const char* name;
        const char* container;
        QRect place;
    };
    const Row rows[] = {
        {"计时1", "分组框2", {512, 16, 40, 40}},       {"透明标签1", "分组框2", {154, 56, 264, 80}},
        {"透明标签2", "分组框2", {81, 172, 410, 272}}, {"签名", "分组框2", {320, 552, 272, 56}},
        {"选择框1", "分组框2", {16, 561, 208, 42}},    {"Logo", "分组框2", {397, 432, 139, 136}},
        {"点击进入", "分组框2", {246, 482, 80, 80}},   {"底板", "分组框2", {104, 352, 368, 262}},
        {"按钮1", "分组框1", {247, 566, 78, 36}},
    };
    for (const Row& row : rows) {
        const QWidget* widget = named(row.name);
        ASSERT_NE(widget, nullptr) << row.name;
        EXPECT_EQ(containerOf(*widget), row.container) << row.name;
        EXPECT_EQ(widget->geometry(), row.place) << row.name;
    }
    const QWidget* list = named("组合框1");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(containerOf(*list), "分组框1");
    EXPECT_EQ(list->pos(), QPoint(456, 568));
    EXPECT_EQ(list->width(), 82) << "its height follows its font";

    // Cells 1 to 9 stand where the 3 x 3 grid puts them; the others lie in a cluster of small
    // boxes inside the first cell, to be placed when a larger size is picked.
    const QRect firstCell = cellPlace(gridSizes[0], 1);
    for (int k = 1; k <= ui::cellCount; ++k) {
        const QWidget* cell = named(QString("编辑框%1").arg(k));
        ASSERT_NE(cell, nullptr) << k;
        EXPECT_EQ(cell, window().widget(ui::cell(k))) << "cell " << k << " is 编辑框" << k;
        EXPECT_EQ(containerOf(*cell), "分组框1") << k;
        if (k <= 9) {
            EXPECT_EQ(cell->geometry(), cellPlace(gridSizes[0], k)) << k;
        } else {
            EXPECT_EQ(cell->size(), QSize(48, 32)) << k;
            EXPECT_TRUE(firstCell.contains(cell->geometry())) << k;
        }
    }

    // Until the start state is set, every control the form holds is shown.
    const QList<QWidget*> controls = controlWidgets();
    ASSERT_EQ(controls.size(), 48);
    for (const QWidget* widget : controls) {
        EXPECT_TRUE(widget->isVisibleTo(&window().windowWidget())) << widget->objectName();
    }
}

TEST_F(FormWindowTest, TheCoversLabelsShowTheirTextsInTheirColoursAndFonts) {
    struct Row {
        ui::ControlId id;
        const char* name;
        const char* text;
        QColor colour;
        int pixels;
        bool bold, italic;
        Qt::Alignment align;
    };
    const QColor red(255, 0, 0), orange(255, 128, 0), black(0, 0, 0);
    const Row rows[] = {
        {ui::计时1, "计时1", "10", red, 29, true, false, Qt::AlignHCenter},
        {ui::透明标签1, "透明标签1", "前言", orange, 56, true, false, Qt::AlignHCenter},
        {ui::透明标签2, "透明标签2",
         "少儿成长；专注教育\r\n\r\n业余作品；绝无病毒\r\n\r\n欢迎转载；免费使用\r\n\r\n版权所有；"
         "翻版必究",
         orange, 37, false, false, Qt::AlignHCenter},
        {ui::签名, "签名", "By: Varnholt", black, 29, true, true, Qt::AlignLeft},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* label = named(row.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label, window().widget(row.id));
        EXPECT_EQ(ui::fromGbk(text(row.id)), QString(row.text)) << "the caption it paints";
        EXPECT_EQ(label->font().pixelSize(), row.pixels);
        EXPECT_EQ(label->font().bold(), row.bold);
        EXPECT_EQ(label->font().italic(), row.italic);
        EXPECT_EQ(QFontInfo(label->font()).family(), formFace.name);

        const QImage painted = paintedAlone(*label);
        EXPECT_GT(pixelsOf(painted, row.colour), 20) << "the text's own colour";
        const auto [left, right] = inkMargins(painted, QColor(90, 90, 90));
        if (row.align == Qt::AlignLeft) {
            EXPECT_LE(left, 3);
        } else {
            EXPECT_NEAR(left, right, 3) << "centred";
        }
    }
    EXPECT_EQ(pixelsOf(paintedAlone(*named("计时1")), Qt::white), 0);
    EXPECT_GT(pixelsOf(paintedAlone(*named("透明标签2")), Qt::white), 100) << "the white shadow";
    EXPECT_EQ(pixelsOf(paintedAlone(*named("底板")), QColor(90, 90, 90)), 368 * 262)
        << "the base label paints nothing";
}

TEST_F(FormWindowTest, TheAgreementBoxTheSizeListAndTheButton) {
    show();
    auto* agreement = qobject_cast<QCheckBox*>(named("选择框1"));
    ASSERT_NE(agreement, nullptr);
    EXPECT_EQ(agreement->text(), QString("已阅读并同意"));
    EXPECT_TRUE(agreement->isChecked()) << "ticked when the window first shows";
    EXPECT_EQ(agreement->font().pixelSize(), 21);
    EXPECT_FALSE(agreement->font().bold());
    const QImage box = agreement->grab().toImage();
    EXPECT_EQ(box.pixelColor(box.width() - 3, 3), QColor(Qt::white)) << "on white";
    int dark = 0;
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 30; x < box.width(); ++x) { // right of the mark
            const QColor c = box.pixelColor(x, y);
            dark += std::max({c.red(), c.green(), c.blue()}) < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 30) << "a black caption";

    auto* list = qobject_cast<QComboBox*>(named("组合框1"));
    ASSERT_NE(list, nullptr);
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items << list->itemText(i);
    }
    EXPECT_EQ(items, QStringList({"3x3", "4x4", "5x5", "6x6"}));
    EXPECT_EQ(list->currentText(), QString("3x3"));
    EXPECT_FALSE(list->isEditable()) << "the user can only pick an item";
    EXPECT_EQ(list->font().pixelSize(), 21);
    EXPECT_FALSE(list->font().bold());
    const QImage field = list->grab().toImage();
    EXPECT_EQ(field.pixelColor(4, field.height() / 2), QColor(Qt::white)) << "a white field";

    auto* button = qobject_cast<QPushButton*>(named("按钮1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QString("换一批"));
    EXPECT_FALSE(button->isDefault());
    EXPECT_FALSE(button->autoDefault());
    EXPECT_EQ(button->font().pixelSize(), QApplication::font().pixelSize())
        << "the default GUI font";
    EXPECT_FALSE(button->font().bold());
    EXPECT_EQ(QFontInfo(button->font()).family(), formFace.name);
}

TEST_F(FormWindowTest, TheCellsAreEmptyWhiteBoxesWithBoldCentredBlackText) {
    for (int k = 1; k <= ui::cellCount; ++k) {
        SCOPED_TRACE(k);
        const auto* cell = qobject_cast<QLineEdit*>(named(QString("编辑框%1").arg(k)));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(), QString());
        EXPECT_TRUE(cell->hasFrame());
        EXPECT_EQ(cell->alignment(), Qt::AlignCenter);
        EXPECT_FALSE(cell->isReadOnly()) << "until the start state is set";
        EXPECT_EQ(cell->palette().color(QPalette::Text), QColor(Qt::black));
        EXPECT_EQ(cell->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_TRUE(cell->font().bold());
        EXPECT_EQ(cell->font().pixelSize(), k <= 9 ? gridSizes[0].fontPixels : formSmallCellPixels);
    }
    ui::writeProperty(ui::分组框2, Property::Visible, false);
    show();
    const QImage shown = named("编辑框5")->grab().toImage();
    EXPECT_EQ(shown.pixelColor(90, 90), QColor(Qt::white));
}

TEST_F(FormWindowTest, TabReachesOnlyTheBoxTheCellsTheListAndTheButtonInTheFormsOrder) {
    const QList<QWidget*> controls = controlWidgets();
    ASSERT_EQ(controls.size(), 48);
    for (const QWidget* widget : controls) {
        const QString name = widget->objectName();
        const bool tabStop =
            name == "选择框1" || name == "组合框1" || name == "按钮1" || name.startsWith("编辑框");
        EXPECT_EQ(bool(widget->focusPolicy() & Qt::TabFocus), tabStop) << name;
    }

    // With every control shown, Tab goes from each control with a tab stop to the next one in the
    // form's list, and from the last one back to the first.
    QStringList expected{"选择框1"};
    for (int k = 36; k >= 13; --k) {
        expected << QString("编辑框%1").arg(k);
    }
    expected += QStringList{"组合框1", "按钮1",   "编辑框10", "编辑框11", "编辑框12",
                            "编辑框9", "编辑框8", "编辑框7",  "编辑框4",  "编辑框5",
                            "编辑框6", "编辑框3", "编辑框2",  "编辑框1",  "选择框1"};
    show();
    named("选择框1")->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    while (visited.size() < expected.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, expected);
}

TEST_F(FormWindowTest, OnlyTheEnterPictureHasAPointerOfItsOwn) {
    EXPECT_EQ(named("点击进入")->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(named("点击进入")->cursor().hotSpot(), QPoint(6, 0)) << "the raised fingertip";
    for (const char* name : {"Logo", "底板", "透明标签2", "选择框1", "分组框2"}) {
        EXPECT_EQ(named(name)->cursor().shape(), Qt::ArrowCursor) << name;
    }
    EXPECT_EQ(named("编辑框1")->cursor().shape(), Qt::IBeamCursor);
}

// Handlers address controls by identifier: each names the control of that name, once.
TEST_F(FormWindowTest, EachIdentifierNamesItsOwnControl) {
    const std::pair<ui::ControlId, const char*> named[] = {
        {ui::计时1, "计时1"},       {ui::透明标签1, "透明标签1"}, {ui::透明标签2, "透明标签2"},
        {ui::签名, "签名"},         {ui::分组框2, "分组框2"},     {ui::选择框1, "选择框1"},
        {ui::Logo, "Logo"},         {ui::组合框1, "组合框1"},     {ui::按钮1, "按钮1"},
        {ui::点击进入, "点击进入"}, {ui::底板, "底板"},           {ui::分组框1, "分组框1"},
    };
    for (const auto& [id, name] : named) {
        EXPECT_EQ(window().widget(id)->objectName(), QString(name)) << std::hex << id;
    }
    ui::writeProperty(ui::时钟1, Property::TimerPeriod, 1000);
    const auto* timer = window().windowWidget().findChild<QTimer*>("时钟1");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive()) << "时钟1";
    std::set<ui::ControlId> identifiers;
    for (const ui::ControlRecord& record : ui::formControls()) {
        EXPECT_EQ(record.id & 0xFFFF0000u, 0x16010000u) << std::hex << record.id;
        identifiers.insert(record.id);
    }
    EXPECT_EQ(identifiers.size(), 49u) << "49 controls, none sharing an identifier";
    EXPECT_EQ(ui::主窗口, 0x52010001u);
}

// Presses on the cover anywhere but on the enter picture and its check box do nothing: no other
// control's press has a handler.
TEST_F(ProgramTest, OnlyTheEnterPictureAnswersAPressOnTheCover) {
    ui::writeProperty(ui::时钟1, Property::TimerPeriod, 0);
    moveMouseTo(ui::点击进入, {40, 40}); // the logo and the signature show
    const std::pair<ui::ControlId, QPoint> presses[] = {
        {ui::底板, {60, 150}},    {ui::透明标签2, {200, 100}}, {ui::透明标签1, {130, 40}},
        {ui::计时1, {20, 20}},    {ui::Logo, {70, 60}},        {ui::签名, {60, 28}},
        {ui::分组框2, {40, 300}},
    };
    for (const auto& [control, at] : presses) {
        pressAt(control, at);
        QTest::mouseRelease(topLevel(), Qt::LeftButton, {}, inWindow(control, at));
        QCoreApplication::processEvents();
        SCOPED_TRACE(window().widget(control)->objectName().toStdString());
        EXPECT_TRUE(window().widget(ui::分组框2)->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(text(ui::计时1), "10");
    }
}
