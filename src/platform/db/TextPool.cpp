#include "TextPool.h"

#include <QHash>
#include <algorithm>

namespace platform::db {

namespace {
// A text's characters with the allocation around them.
std::size_t bytesOf(const QString& text) {
    return sizeof(QString) + 32 + static_cast<std::size_t>(text.capacity()) * sizeof(QChar);
}
} // namespace

std::uint32_t TextPool::intern(const QString& text) {
    if ((std::size_t{generationSize()} + 1) * 2 > m_slots.size())
        grow();
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = qHash(text) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t held = m_slots[slot];
        if (held == 0) {
            const std::uint32_t number = nextNumber();
            m_texts.push_back(text);
            m_textBytes += bytesOf(text);
            m_slots[slot] = number - m_generation + 1;
            return number;
        }
        if (at(m_generation + held - 1) == text)
            return m_generation + held - 1;
    }
}

void TextPool::clear() {
    std::vector<QString>().swap(m_texts);
    std::vector<std::uint32_t>().swap(m_slots);
    m_base = 0;
    m_first = 0;
    m_generation = 0;
    m_textBytes = 0;
}

void TextPool::startGeneration() {
    m_generation = nextNumber();
    std::vector<std::uint32_t>().swap(m_slots);
}

void TextPool::releaseBefore(std::uint32_t number) {
    number = std::min(number, m_generation);
    for (; m_first < number; ++m_first) {
        QString& text = m_texts[m_first - m_base];
        m_textBytes -= bytesOf(text);
        text = QString();
    }
    const std::size_t released = m_first - m_base;
    if (released >= 4096 && released * 2 >= m_texts.size()) {
        m_texts.erase(m_texts.begin(), m_texts.begin() + static_cast<std::ptrdiff_t>(released));
        m_base = m_first;
    }
}

std::size_t TextPool::memoryUse() const {
    return m_textBytes + m_slots.size() * sizeof(std::uint32_t);
}

void TextPool::grow() {
    m_slots.assign(std::max<std::size_t>(64, m_slots.size() * 2), 0);
    for (std::uint32_t number = m_generation; number < nextNumber(); ++number)
        place(number);
}

void TextPool::place(std::uint32_t number) {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = qHash(at(number)) & mask;
    while (m_slots[slot] != 0)
        slot = (slot + 1) & mask;
    m_slots[slot] = number - m_generation + 1;
}

} // namespace platform::db
