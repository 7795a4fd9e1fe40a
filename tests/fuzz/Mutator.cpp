#include "Mutator.h"

Mutator::Mutator(std::uint64_t seed, std::vector<std::string> dictionary, size_t maxSize)
    : m_random(seed), m_dictionary(std::move(dictionary)), m_maxSize(maxSize) {}

size_t Mutator::below(size_t bound) {
    return bound == 0 ? 0 : static_cast<size_t>(m_random() % bound);
}

std::string Mutator::mutate(const std::vector<std::string>& corpus) {
    std::string text = corpus[below(corpus.size())];
    const size_t rounds = 1 + below(4);
    for (size_t i = 0; i < rounds; ++i)
        mutateOnce(text, corpus);
    if (text.size() > m_maxSize)
        text.resize(m_maxSize);
    return text;
}

void Mutator::mutateOnce(std::string& text, const std::vector<std::string>& corpus) {
    const size_t at = below(text.size() + 1);
    switch (below(8)) {
    case 0: // a random byte
        text.insert(at, 1, static_cast<char>(below(256)));
        break;
    case 1: // a printable character
        text.insert(at, 1, static_cast<char>(32 + below(95)));
        break;
    case 2: // drop a run of bytes
        text.erase(at, 1 + below(16));
        break;
    case 3: // a word of the target's language
        if (!m_dictionary.empty())
            text.insert(at, " " + m_dictionary[below(m_dictionary.size())] + " ");
        break;
    case 4: { // a slice of another input
        const std::string& other = corpus[below(corpus.size())];
        const size_t from = below(other.size() + 1);
        text.insert(at, other.substr(from, below(other.size() - from + 1)));
        break;
    }
    case 5: { // repeat a slice
        const size_t length =
            below(std::min<size_t>(text.size() - std::min(at, text.size()), 64) + 1);
        const std::string slice = text.substr(at, length);
        const size_t times = 1 + below(32);
        for (size_t i = 0; i < times && text.size() < m_maxSize; ++i)
            text.insert(at, slice);
        break;
    }
    case 6: // replace a byte
        if (!text.empty())
            text[below(text.size())] = static_cast<char>(below(256));
        break;
    default: // cut the tail
        text.resize(at);
        break;
    }
}
