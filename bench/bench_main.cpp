// Benchmarks of the work the program does per event: building the main window, laying out and
// filling a grid, and drawing one frame of the enter picture. Run:
// build/release/bench/fokarium_bench

#include "app/event_bindings.h"
#include "grid/number_generator.h"
#include "ui/controls/fonts.h"
#include "ui/form/form_window.h"
#include "ui/form/properties.h"
#include "ui/picture_views/embedded_assets.h"
#include "ui/pictures/gif_canvas.h"
#include "ui/pictures/gif_decoder.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

// Each iteration builds and then destroys a whole FormWindow, unbound and never shown, so
// destruction is timed too.
void buildMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        ui::FormWindow window;
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(buildMainWindow)->Unit(benchmark::kMillisecond);

void layOutAndFillSixBySix(benchmark::State& state) {
    // The window and its bindings are built once; each iteration selects item 3 of 组合框1 and clicks
    // 按钮1, raising the bound handlers directly.
    ui::FormWindow window;
    app::bindEventHandlers(window);
    for (auto _ : state) {
        ui::writeProperty(ui::组合框1, ui::Property::CurrentItem, 3);
        window.raise(ui::组合框1, ui::Event::ListItemSelected);
        window.raise(ui::按钮1, ui::Event::Clicked);
    }
}
BENCHMARK(layOutAndFillSixBySix)->Unit(benchmark::kMicrosecond);

void drawOneCycleOfTheEnterPicture(benchmark::State& state) {
    const auto animation = pictures::decodeGif(ui::enterGifBytes());
    pictures::GifCanvas canvas(animation->width, animation->height, 0xFFFFFFFF);
    // Frames are converted to runs before timing, so the loop measures only drawing, copying the
    // pixels and scaling.
    std::vector<pictures::FrameRuns> frames; // as the player keeps them
    for (const auto& frame : animation->frames) {
        frames.push_back(pictures::FrameRuns::of(frame, canvas.width(), canvas.height()));
    }
    for (auto _ : state) {
        for (const auto& frame : frames) {
            canvas.draw(frame);
            const std::vector<std::uint32_t> pixels = canvas.pixels();
            // The QImage wraps the copied pixels without owning them, and the 80 x 80 smooth scale
            // is kept alive by DoNotOptimize.
            const QImage view(reinterpret_cast<const uchar*>(pixels.data()), canvas.width(),
                              canvas.height(), QImage::Format_ARGB32);
            benchmark::DoNotOptimize(
                view.scaled(80, 80, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
    }
    // Counting frames as items makes the report give a frame rate.
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(animation->frames.size()));
}
BENCHMARK(drawOneCycleOfTheEnterPicture)->Unit(benchmark::kMillisecond);

void drawBatches(benchmark::State& state) {
    grid::NumberGenerator generator;
    for (auto _ : state) {
        benchmark::DoNotOptimize(generator.draw(1, 36));
    }
}
BENCHMARK(drawBatches);

} // namespace

int main(int argc, char** argv) {
    // The 0 keeps a platform the caller has already set; offscreen needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    ui::installDefaultGuiFont();
    // Called after QApplication, which may already have taken its own options out of argc and
    // argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
