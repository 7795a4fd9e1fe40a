#include "GroupKey.h"

#include "DialectError.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace server::dialect {

namespace {

// Storage classes in SQLite's order, NULL before or after all of them.
enum Tag : char { NullFirst = 1, Number = 2, Text = 3, Blob = 4, NullLast = 5 };

void appendBigEndian(std::string& out, std::uint64_t value) {
    char bytes[8];
    for (int i = 7; i >= 0; --i, value >>= 8)
        bytes[i] = static_cast<char>(value & 0xFF);
    out.append(bytes, sizeof bytes);
}

// The bits of a double turned so that unsigned order is numeric order; -0 and 0 alike.
std::uint64_t orderedBits(double value) {
    if (value == 0)
        value = 0;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

// A number as the largest double not above it, then a 0 when it is that double, else a 1 and
// by how much it exceeds it: whole numbers and doubles compare exactly, as SQLite compares them,
// and equal values encode alike.
void appendNumber(std::string& out, sqlite3_value* value) {
    if (sqlite3_value_type(value) == SQLITE_FLOAT) {
        appendBigEndian(out, orderedBits(sqlite3_value_double(value)));
        out.push_back(0);
        return;
    }
    const std::int64_t whole = sqlite3_value_int64(value);
    double below = static_cast<double>(whole);
    if (below >= 9223372036854775808.0) // 2^63 itself is past the largest whole number
        below = std::nextafter(below, 0.0);
    if (static_cast<std::int64_t>(below) > whole)
        below = std::nextafter(below, -INFINITY);
    appendBigEndian(out, orderedBits(below));
    const auto excess = static_cast<std::uint64_t>(whole - static_cast<std::int64_t>(below));
    out.push_back(excess == 0 ? 0 : 1);
    if (excess != 0)
        appendBigEndian(out, excess);
}

// Bytes with their zeros doubled as 0x00 0xFF and a 0x00 0x00 end: a shorter prefix sorts
// first, as in memcmp-then-length (SQLite's BINARY collation).
void appendBytes(std::string& out, const void* data, int size) {
    // An empty value may come without bytes: a view of nothing is still a view.
    std::string_view rest(static_cast<const char*>(data), size > 0 ? static_cast<size_t>(size) : 0);
    for (size_t zero = rest.find('\0'); zero != std::string_view::npos; zero = rest.find('\0')) {
        out.append(rest.substr(0, zero + 1));
        out.push_back(static_cast<char>(0xFF));
        rest.remove_prefix(zero + 1);
    }
    out.append(rest);
    out.append(2, 0);
}

void groupKey(sqlite3_context* context, int argc, sqlite3_value** argv) {
    const auto* nulls = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!nulls || sqlite3_value_bytes(argv[0]) != argc - 1) {
        sqlite3_result_error(context, "ORA_GROUP_KEY: uma ordem de nulos ('L' ou 'F') por chave",
                             -1);
        return;
    }
    std::string key;
    key.reserve(static_cast<size_t>(argc) * 10);
    for (int i = 1; i < argc; ++i) {
        sqlite3_value* value = argv[i];
        switch (sqlite3_value_type(value)) {
        case SQLITE_NULL:
            key.push_back(nulls[i - 1] == 'L' ? NullLast : NullFirst);
            break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            key.push_back(Number);
            appendNumber(key, value);
            break;
        case SQLITE_TEXT: {
            const unsigned char* text = sqlite3_value_text(value);
            key.push_back(Text);
            appendBytes(key, text, sqlite3_value_bytes(value));
            break;
        }
        default:
            key.push_back(Blob);
            appendBytes(key, sqlite3_value_blob(value), sqlite3_value_bytes(value));
        }
    }
    sqlite3_result_blob64(context, key.data(), key.size(), SQLITE_TRANSIENT);
}

} // namespace

void registerGroupKey(sqlite3* db) {
    if (sqlite3_create_function_v2(db, kGroupKeyFunction, -1,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   groupKey, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DialectError(std::string("Não foi possível registrar a função ") + kGroupKeyFunction +
                           ": " + sqlite3_errmsg(db));
}

} // namespace server::dialect
