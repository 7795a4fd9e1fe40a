#pragma once

#include <QDateTime>

namespace platform::report {

// What elements may ask while a band is laid out.
struct RenderContext {
    int pageNumber = 0;
    // Pages of the whole report; known in two-pass generation, 0 otherwise.
    int pageCount = 0;
    QDateTime printDateTime;
};

} // namespace platform::report
