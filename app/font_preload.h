#pragma once

#include <thread>

namespace app {

// Fontconfig reads its configuration and its font caches once per process, at the first font
// lookup: a good share of the work before the window's first paint, and nothing before that
// lookup needs it. So it is read on another core while Qt connects to the display and builds
// the window. Reading it again is harmless (fontconfig keeps whichever reading finished first),
// so waiting is only about not doing the work twice.
class FontPreload {
public:
    FontPreload();
    ~FontPreload();
    FontPreload(const FontPreload&) = delete;
    FontPreload& operator=(const FontPreload&) = delete;

    // Returns once the reading has finished.
    void wait();

private:
    std::thread reader_;
};

} // namespace app
