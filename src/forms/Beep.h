#pragma once

#include <functional>

namespace forms {

// The system's default beep, given for every refused keystroke. While a hook is set (tests),
// the hook runs instead.
void beep();

using BeepHook = std::function<void()>;
void setBeepHook(BeepHook hook);

} // namespace forms
