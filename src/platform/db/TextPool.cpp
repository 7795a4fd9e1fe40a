#include "TextPool.h"

#include <QHash>

namespace platform::db {

std::uint32_t TextPool::intern(const QString& text) {
    if ((m_texts.size() + 1) * 2 > m_slots.size())
        grow();
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = qHash(text) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t held = m_slots[slot];
        if (held == 0) {
            const auto index = static_cast<std::uint32_t>(m_texts.size());
            m_texts.push_back(text);
            m_slots[slot] = index + 1;
            return index;
        }
        if (m_texts[held - 1] == text)
            return held - 1;
    }
}

void TextPool::clear() {
    std::vector<QString>().swap(m_texts);
    std::vector<std::uint32_t>().swap(m_slots);
}

void TextPool::grow() {
    m_slots.assign(std::max<std::size_t>(64, m_slots.size() * 2), 0);
    for (std::uint32_t index = 0; index < m_texts.size(); ++index)
        place(index);
}

void TextPool::place(std::uint32_t index) {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = qHash(m_texts[index]) & mask;
    while (m_slots[slot] != 0)
        slot = (slot + 1) & mask;
    m_slots[slot] = index + 1;
}

} // namespace platform::db
