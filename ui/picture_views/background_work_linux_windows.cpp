// A thread of Qt's pool. Qt spreads the scaling and converting of a large picture over its pool's
// threads, except when the work already runs on one of them: so decoding the logo there takes one
// thread, not three (each costs nearly a megabyte under Wine).
#include "ui/picture_views/background_work.h"

#include <QThreadPool>

namespace ui {

void runInBackground(std::function<void()> work) {
    QThreadPool::globalInstance()->start(std::move(work));
}

} // namespace ui
