#pragma once
// On a platform whose pause yields to the event loop, what the loop may still deliver meanwhile:
// the events of the objects marked here (the enter picture's clock). Everything else waits until
// the pause is over, as it would behind a busy GUI thread.

class QObject;

namespace ui {

void letThroughPauses(QObject& object);
bool passesPauses(const QObject& object);

} // namespace ui
