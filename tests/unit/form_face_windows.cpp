// On Windows the form is drawn in SimSun, which the tests' Wine prefix, set up as a Chinese
// Windows, maps to AR PL UMing CN. Windows' font mapper measures the line height as the face's
// ascent and descent (917 and 155 of 1024 units to the em, OS/2's usWinAscent and usWinDescent),
// each rounded to the nearest pixel: at 160 px 143.3 + 24.2 gives 143 + 24 = 167, 2 px less than
// FreeType's rounding up gives on Linux. (A Windows machine's own SimSun has other measures.)

#include "form_face.h"

namespace testing_support {

const FormFace formFace = {"SimSun", {{160, 167}, {107, 112}, {80, 84}, {60, 63}}};

} // namespace testing_support
