// On Linux the form is drawn in AR PL UMing CN. Its line height is its ascent and descent (917 and
// 155 of 1024 units to the em, OS/2 and hhea alike), each rounded up to whole pixels, as FreeType
// measures a face at a pixel size: at 160 px 143.3 + 24.2 gives 144 + 25 = 169.

#include "form_face.h"

namespace testing_support {

const FormFace formFace = {"AR PL UMing CN", {{160, 169}, {107, 113}, {80, 85}, {60, 64}}};

} // namespace testing_support
