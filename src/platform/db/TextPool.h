#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace platform::db {

// Texts kept once each and found again by value; rows refer to them by number. An open
// addressing table of numbers finds them: a few bytes per text beside the text itself.
class TextPool {
public:
    std::uint32_t intern(const QString& text);
    const QString& at(std::uint32_t index) const { return m_texts[index]; }
    void clear();

private:
    void grow();
    void place(std::uint32_t index);

    std::vector<QString> m_texts;
    std::vector<std::uint32_t> m_slots; // text number + 1; 0 is a free slot
};

} // namespace platform::db
