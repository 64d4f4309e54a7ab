/*
 * Marks an object with a dynamic Qt property that passesPauses reads back; an unmarked object has
 * no such property, which converts to false.
 */
#include "ui/picture_views/pause_passes.h"

#include <QObject>
#include <QVariant>

namespace ui {
namespace {

constexpr char passesPausesProperty[] = "fokariumPassesPauses";

} // namespace

void letThroughPauses(QObject& object) {
    object.setProperty(passesPausesProperty, true);
}

bool passesPauses(const QObject& object) {
    return object.property(passesPausesProperty).toBool();
}

} // namespace ui
