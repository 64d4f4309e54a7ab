// Draws the program's pictures into a folder: the window icon, the logo, the animated enter
// picture, the hand pointer and the desktop menu icons. The output depends on nothing but this
// code, so the committed pictures can always be made again byte for byte.
#include "tools/asset_generator/enter_picture.h"
#include "tools/asset_generator/gif_writer.h"
#include "tools/asset_generator/icon_file_writer.h"
#include "tools/asset_generator/icon_picture.h"
#include "tools/asset_generator/logo_picture.h"
#include "tools/asset_generator/png_writer.h"
#include "tools/asset_generator/pointer_picture.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

void generate(const std::filesystem::path& folder) {
    using namespace assetgen;
    std::filesystem::create_directories(folder / "hicolor");

    std::vector<IconImage> icons;
    for (const int size : {128, 96, 64, 48, 32}) {
        icons.push_back({drawIcon(size)});
    }
    writeIconFile(folder / "icon.ico", icons);
    // 192 and 512: the web app's icons (a launcher's and a splash screen's).
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 192, 512}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
        writePng(folder / "hicolor" / name, drawIcon(size));
    }

    writePng(folder / "logo.png", drawLogo());
    writeGif(folder / "enter.gif", drawEnterAnimation());
    writeCursorFile(folder / "pointer.cur", {{drawPointer(), pointerHotSpotX, pointerHotSpotY}});
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fokarium-assetgen <output-dir>\n";
        return 2;
    }
    try {
        generate(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "fokarium-assetgen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
