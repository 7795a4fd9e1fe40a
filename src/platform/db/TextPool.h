#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::db {

// Texts kept once each and found again by value; rows refer to them by number. An open
// addressing table of numbers finds them: a few bytes per text beside the text itself.
// Texts come in generations: a new one looks up only its own texts, so that the texts of an
// older one, once no row refers to them, are released together. Numbers never change.
class TextPool {
public:
    std::uint32_t intern(const QString& text);
    const QString& at(std::uint32_t number) const { return m_texts[number - m_base]; }
    void clear();

    // Number of the next text interned.
    std::uint32_t nextNumber() const { return m_base + static_cast<std::uint32_t>(m_texts.size()); }
    std::uint32_t generationSize() const { return nextNumber() - m_generation; }
    void startGeneration();
    // Releases every text numbered below number.
    void releaseBefore(std::uint32_t number);
    std::size_t size() const { return nextNumber() - m_first; }
    // Bytes held by the texts and their table, roughly.
    std::size_t memoryUse() const;

private:
    void grow();
    void place(std::uint32_t number);

    // Released texts stay as empty strings at the front until they are half of the vector.
    std::vector<QString> m_texts;
    std::uint32_t m_base = 0;           // number of m_texts[0]
    std::uint32_t m_first = 0;          // number of the first text held
    std::uint32_t m_generation = 0;     // number of the first text of the present generation
    std::vector<std::uint32_t> m_slots; // number in the generation + 1; 0 is a free slot
    std::size_t m_textBytes = 0;
};

} // namespace platform::db
