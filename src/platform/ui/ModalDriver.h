#pragma once

#include <QWidget>
#include <functional>

namespace platform::ui {

// Acts on the next modal dialog once it is shown: how tests answer a dialog that blocks them.
// The action runs inside the dialog's own event loop; timeoutMs bounds the wait.
void onNextModal(std::function<void(QWidget* modal)> action, int timeoutMs = 5000);

// Drops every wait of onNextModal still pending, so that an action whose dialog never came
// cannot fire later on someone else's dialog (or reach what it captured after it is gone).
void cancelPendingModals();

} // namespace platform::ui
