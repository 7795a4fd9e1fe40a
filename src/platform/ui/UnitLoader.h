#pragma once

namespace platform::ui {

// The component pack's unit loader: a library initialises it at load and finalises it before
// unload, after every object that uses the pack is gone.
class UnitLoader {
public:
    static void initialize();
    static void finalize();
    static bool initialized();
    // Called at unload: reports a pack left unfinalised.
    static void checkFinalized();
};

} // namespace platform::ui
