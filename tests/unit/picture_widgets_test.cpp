// The pictures as the picture boxes show them: the logo's place and colours on a grab of the real
// widget, the stretched fingerprint, plain white boxes for pictures that cannot be decoded, the
// animation going on while the GUI thread sleeps, when an animation starts, the window icon and
// the hand pointer.

#include "operations/operations.h"
#include "program_fixture.h"
#include "ui/controls/pic_box.h"
#include "ui/picture_views/embedded_assets.h"
#include "ui/picture_views/picture_views.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gif_lib.h>
#include <memory>
#include <span>
#include <string>
#include <vector>

using namespace testing_support;
using ui::Property;

namespace {

// The smallest rectangle holding every pixel that is not white.
QRect inkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// The canvas of a GIF after each of its frames 0..lastFrame, on white: giflib reads the frames
// and a plain loop of this test's own draws each over the ones before it, skipping its transparent
// pixels, as every frame of the enter picture asks (disposal "leave in place", checked). Qt's GIF
// reader would do as well, but the Windows build of Qt leaves it out; giflib is in both builds.
std::vector<QImage> referenceCanvases(std::span<const std::uint8_t> bytes, int lastFrame) {
    struct Source {
        std::span<const std::uint8_t> bytes;
        std::size_t at = 0;
    } source{bytes};
    const auto read = [](GifFileType* file, GifByteType* out, int wanted) {
        auto& from = *static_cast<Source*>(file->UserData);
        const std::size_t count =
            std::min(static_cast<std::size_t>(wanted), from.bytes.size() - from.at);
        std::copy_n(from.bytes.begin() + static_cast<std::ptrdiff_t>(from.at), count, out);
        from.at += count;
        return static_cast<int>(count);
    };
    int error = 0;
    const std::unique_ptr<GifFileType, void (*)(GifFileType*)> gif(
        DGifOpen(&source, read, &error), [](GifFileType* file) { DGifCloseFile(file, nullptr); });
    std::vector<QImage> canvases;
    if (!gif || DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount <= lastFrame) {
        ADD_FAILURE() << "giflib cannot read the picture";
        return canvases;
    }
    QImage canvas(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    for (int frame = 0; frame <= lastFrame; ++frame) {
        const SavedImage& image = gif->SavedImages[frame];
        const GifImageDesc& area = image.ImageDesc;
        const ColorMapObject* palette = area.ColorMap ? area.ColorMap : gif->SColorMap;
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif.get(), frame, &control);
        EXPECT_LE(control.DisposalMode, DISPOSE_DO_NOT) << "frame " << frame << " is left in place";
        for (int y = 0; y < area.Height; ++y) {
            for (int x = 0; x < area.Width; ++x) {
                const int index = image.RasterBits[y * area.Width + x];
                if (index != control.TransparentColor) {
                    const GifColorType colour = palette->Colors[index];
                    canvas.setPixelColor(area.Left + x, area.Top + y,
                                         QColor(colour.Red, colour.Green, colour.Blue));
                }
            }
        }
        canvases.push_back(canvas);
    }
    return canvases;
}

QImage grabOf(ui::ControlId id) {
    return ui::FormWindow::current()->widget(id)->grab().toImage();
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// Notes which of its calls a picture box makes, in order.
class RecordingView : public ui::PictureView {
public:
    explicit RecordingView(std::vector<std::string>& calls) : calls_(calls) {}
    void prepare(const QWidget&) override { calls_.push_back("prepare"); }
    void start(std::function<void()>) override { calls_.push_back("start"); }
    void paint(QPainter&, const QRect&, const QWidget&) override {}

private:
    std::vector<std::string>& calls_;
};

// The largest difference of one colour channel between two pictures of the same size.
int largestChannelDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            largest = std::max({largest, std::abs(p.red() - q.red()),
                                std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())});
        }
    }
    return largest;
}

// What the logo's box must show: the logo as Qt's own PNG reader decodes it, laid onto white,
// averaged down to 137 x 136 and drawn at left 1, top 0 of the white 139 x 136 box.
QImage logoBoxAsExpected() {
    const auto png = ui::logoPngBytes();
    QImage decoded;
    decoded.loadFromData(png.data(), static_cast<int>(png.size()), "PNG");
    QImage onWhite(decoded.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter(&onWhite).drawImage(0, 0, decoded);
    QImage box(139, 136, QImage::Format_RGB32);
    box.fill(Qt::white);
    QPainter(&box).drawImage(
        1, 0, onWhite.scaled(137, 136, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return box;
}

} // namespace

TEST_F(ProgramTest, TheLogoIsCentredShrunkAndFlattenedOntoWhite) {
    ui::writeProperty(ui::Logo, Property::Visible, true);
    const QImage logo = grabOf(ui::Logo);
    ASSERT_EQ(logo.size(), QSize(139, 136));
    const QRect ink = inkBounds(logo);
    EXPECT_TRUE(QRect(1, 0, 137, 136).contains(ink)) << "drawn 137 x 136 at left 1, top 0";
    EXPECT_GT(ink.width(), 100);
    EXPECT_GT(ink.height(), 100);
    EXPECT_TRUE(logo.pixelColor(2, 2) == QColor(Qt::white))
        << "transparent corners show the box's white";
    // The wings below row 90 are magenta (222, 48, 150) with a few orange (244, 142, 24) strokes;
    // their soft edges, blended with white, keep red at 222 or above (218 leaves room for the
    // scaling's rounding). A blend with anything dark, such as the black of the transparent
    // pixels, would show as a darker fringe along every edge.
    int edgePixels = 0, fringePixels = 0;
    for (int y = 90; y < logo.height(); ++y) {
        for (int x = 0; x < logo.width(); ++x) {
            const QColor c = logo.pixelColor(x, y);
            edgePixels += c != QColor(Qt::white) && c.green() > 60 ? 1 : 0;
            fringePixels += c.red() < 218 ? 1 : 0;
        }
    }
    EXPECT_GT(edgePixels, 100) << "the wings' soft edges are in the rows looked at";
    EXPECT_EQ(fringePixels, 0) << "no dark fringe where the logo's edges meet the white";
    // Pixel by pixel as Qt's own reader, blending and averaging give it, within their rounding:
    // a picture one pixel off its place, or picked instead of averaged, is off by far more.
    const QImage expected = logoBoxAsExpected();
    ASSERT_EQ(expected.size(), logo.size()) << "Qt's PNG reader is missing";
    EXPECT_LE(largestChannelDifference(logo.convertToFormat(QImage::Format_RGB32), expected), 4)
        << "the logo drawn 137 x 136 at left 1, top 0, averaged and flattened onto white";
}

TEST_F(ProgramTest, TheEnterPictureFillsItsBoxAndAnimates) {
    ASSERT_TRUE(waitUntil([] { return inkBounds(grabOf(ui::点击进入)).isValid(); }));
    // The fingerprint is coloured anew in every 1480 ms cycle: three changes of what the box
    // shows come within a few cycles, however slowly this machine runs.
    int changes = 0;
    QImage last = grabOf(ui::点击进入);
    EXPECT_TRUE(waitUntil(
        [&] {
            const QImage now = grabOf(ui::点击进入);
            changes += now != last ? 1 : 0;
            last = now;
            return changes >= 3;
        },
        30000))
        << changes << " changes seen";
    const QRect ink = inkBounds(last);
    EXPECT_EQ(last.size(), QSize(80, 80));
    EXPECT_GT(ink.width(), 50) << "the 400 x 400 canvas is stretched to the whole box";
    EXPECT_GT(ink.height(), 50);
}

// The box shows the canvas exactly as Qt's averaging stretches it to 80 x 80, although only the
// parts that frames change are scaled anew: the grey start (frame 0) and the fully coloured
// fingerprint (frame 28 onwards) both reach the box. The expected pictures are composed here from
// giflib's frames (referenceCanvases), laid onto the box's white, and stretched whole.
TEST_F(ProgramTest, TheEnterPictureShowsTheCanvasExactlyStretched) {
    std::vector<QImage> stretched;
    for (const QImage& canvas : referenceCanvases(ui::enterGifBytes(), 28)) {
        ASSERT_EQ(canvas.size(), QSize(400, 400));
        stretched.push_back(canvas.scaled(80, 80, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    ASSERT_EQ(stretched.size(), 29u);
    const QImage& grey = stretched.front();
    const QImage& coloured = stretched.back();
    ASSERT_NE(grey, coloured);

    bool sawGrey = false;
    bool sawColoured = false;
    EXPECT_TRUE(waitUntil(
        [&] {
            const QImage shown = grabOf(ui::点击进入).convertToFormat(QImage::Format_RGB32);
            sawGrey = sawGrey || shown == grey;
            sawColoured = sawColoured || shown == coloured;
            return sawGrey && sawColoured;
        },
        15000))
        << "grey start seen: " << sawGrey << ", coloured fingerprint seen: " << sawColoured;
}

// The enter picture goes on being painted while the GUI thread sleeps, and nothing else is.
TEST_F(ProgramTest, TheAnimationKeepsDrawingWhileTheGuiThreadSleeps) {
    QWidget* enter = window().widget(ui::点击进入);
    ASSERT_TRUE(waitUntil([] { return inkBounds(grabOf(ui::点击进入)).isValid(); }));
    PaintCounter enterPaints(enter);
    PaintCounter labelPaints(window().widget(ui::计时1));
    ui::writeProperty(ui::计时1, Property::Text, "5"); // a repaint that must wait for the sleep
    // Sleeps of half a second (as the enter handler's), one after the other with no event handled
    // between them, until the enter picture has been painted five times (a cycle paints the 26
    // frames that colour the fingerprint and its grey start), for at most 60 sleeps.
    for (int sleeps = 0; sleeps < 60 && enterPaints.count < 5; ++sleeps) {
        operations::sleepMs(500);
    }
    EXPECT_GE(enterPaints.count, 5) << "the enter picture is painted during the sleep";
    EXPECT_EQ(labelPaints.count, 0) << "nothing else is painted during the sleep";
}

// A picture that cannot be decoded, or none at all, leaves the box showing only its white
// background; the whole logo beside them shows that a box does draw what it can decode. A PNG
// whose image data is cut off has a sound header and fails only when it is first drawn.
TEST(PictureViews, PicturesThatCannotBeDecodedShowOnlyTheBackground) {
    const std::vector<std::uint8_t> garbage(300, 0x5A);
    const auto logo = ui::logoPngBytes();
    const auto gif = ui::enterGifBytes();
    struct Case {
        const char* what;
        std::function<std::unique_ptr<ui::PictureView>()> view;
        bool drawn;
    };
    const Case cases[] = {
        {"no picture", [] { return nullptr; }, false},
        {"garbage as a PNG", [&] { return ui::makeLogoView(garbage); }, false},
        {"a truncated PNG", [&] { return ui::makeLogoView(logo.first(logo.size() / 2)); }, false},
        {"garbage as a GIF", [&] { return ui::makeAnimationView(garbage); }, false},
        {"a truncated GIF header", [&] { return ui::makeAnimationView(gif.first(20)); }, false},
        {"the whole logo", [&] { return ui::makeLogoView(logo); }, true},
    };
    for (const Case& c : cases) {
        ui::PicBoxWidget box(*ui::findRecord(ui::Logo), c.view(), nullptr);
        box.resize(139, 136);
        const QImage shown = box.grab().toImage();
        EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::white)) << c.what;
        EXPECT_EQ(inkBounds(shown).isValid(), c.drawn) << c.what;
    }
    EXPECT_NE(ui::makeAnimationView(gif), nullptr) << "the whole enter picture is not refused";
}

// A picture box starts its animation when it is first painted, but never before the window's
// first picture has gone out (the animation's thread begins by decoding its file): a box in that
// picture starts right after it, a box hidden then starts when it is first painted. What the
// boxes show only later is prepared after that, once the window is on screen.
TEST(PictureViews, AnimationsStartOnlyOnceTheWindowHasBeenPainted) {
    const ui::ControlRecord& record = *ui::findRecord(ui::点击进入);
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    std::vector<std::string> late;
    QWidget window; // goes first, with the boxes and their views
    window.resize(300, 200);
    auto* shownBox = new ui::PicBoxWidget(record, std::make_unique<RecordingView>(shown), &window);
    auto* hiddenBox =
        new ui::PicBoxWidget(record, std::make_unique<RecordingView>(hidden), &window);
    shownBox->setGeometry(0, 0, 80, 80);
    hiddenBox->setGeometry(100, 0, 80, 80);
    hiddenBox->hide();

    (void)shownBox->grab(); // the box alone is painted, not the window
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.empty()) << "nothing starts before the window has been painted";

    window.show();
    ASSERT_TRUE(waitUntil([&] { return shown.size() == 2 && !hidden.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, (std::vector<std::string>{"start", "prepare"}));
    EXPECT_EQ(hidden, std::vector<std::string>{"prepare"})
        << "prepared, but not started: a hidden box has not been painted";

    hiddenBox->show();
    ASSERT_TRUE(waitUntil([&] { return hidden.size() == 2; }));
    EXPECT_EQ(hidden, (std::vector<std::string>{"prepare", "start"}));
    EXPECT_EQ(shown.size(), 2u) << "each box starts once";

    auto* lateBox = new ui::PicBoxWidget(record, std::make_unique<RecordingView>(late), &window);
    lateBox->setGeometry(200, 0, 80, 80);
    lateBox->show();
    ASSERT_TRUE(waitUntil([&] { return !late.empty(); }))
        << "a box made in a window that is already up starts when it is first painted";
    EXPECT_EQ(late, std::vector<std::string>{"start"});
}

TEST(PictureViews, WindowIconAndHandPointer) {
    const QIcon icon = ui::windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(32, 32)})
        << "the 32 x 32 image serves every size";
    const QImage grid = icon.pixmap(32, 32).toImage();
    int red = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QColor c = grid.pixelColor(x, y);
            red += c.red() > 180 && c.green() < 80 && c.blue() < 80 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 40) << "the grid's red lines";
    const auto pointer = ui::handPointer();
    ASSERT_TRUE(pointer.has_value());
    EXPECT_EQ(pointer->hotSpot(), QPoint(6, 0));
    EXPECT_EQ(pointer->pixmap().size(), QSize(32, 32));
}
