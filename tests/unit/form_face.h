#pragma once
// The face that every font of the form is drawn in where the tests run, and its line heights at
// the grid sizes' fonts: each platform's own (form_face_<platform>.cpp), measured by hand on it.
// The tests compare the program against these, never against the face it picks or its measures.

#include <QString>
#include <map>

namespace testing_support {

struct FormFace {
    QString name;
    std::map<int, int> lineHeights; // by font pixels (gridSizes' fontPixels), bold or not
};

extern const FormFace formFace;

} // namespace testing_support
