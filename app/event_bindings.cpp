/*
 * Binds each entry of ui::formBindings() to the window: its handler id picks a plain function,
 * which is wrapped so that any exception becomes a fatal error inside the handler's own frame. Ids
 * with no function here leave that control's event unbound, and binding happens once per window,
 * before it is created and shown.
 */
#include "app/event_bindings.h"

#include "app/shell.h"
#include "cover/cover_handlers.h"
#include "grid/batch_handler.h"
#include "grid/layout_handler.h"
#include "ui/form/form_window.h"
#include "ui/form_data/form.h"

namespace app {
namespace {

// The handlers take the event's arguments and use none of them.
void (*handlerFor(ui::HandlerId id))() {
    switch (id) {
    case ui::HandlerId::SetStartState:
        return cover::setStartState;
    case ui::HandlerId::AskAgreement:
        return cover::askAgreement;
    case ui::HandlerId::CountdownTick:
        return cover::countdownTick;
    case ui::HandlerId::ShowLogoAndSignature:
        return cover::showLogoAndSignature;
    case ui::HandlerId::Enter:
        return cover::enter;
    case ui::HandlerId::HideLogoAndSignature:
        return cover::hideLogoAndSignature;
    case ui::HandlerId::LayOutGrid:
        return grid::layOutGrid;
    case ui::HandlerId::FillBatch:
        return grid::fillBatch;
    }
    return nullptr;
}

} // namespace

ui::EventHandler guardedHandler(std::function<void()> handler) {
    // The handler is moved into the lambda, so each binding owns its own callable, and the event's
    // arguments are dropped.
    return [handler = std::move(handler)](const ui::EventArgs&) {
        try {
            handler();
        } catch (...) {
            reportFatalFault(std::current_exception()); // never unwinds through Qt
        }
    };
}

void bindEventHandlers(ui::FormWindow& window) {
    for (const ui::Binding& binding : ui::formBindings()) {
        // A null result, for an id the switch above does not name, is skipped rather than bound.
        if (auto* handler = handlerFor(binding.handler)) {
            window.bind(binding.control, binding.event, guardedHandler(handler));
        }
    }
}

} // namespace app
