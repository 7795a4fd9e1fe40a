#include "GroupKey.h"

#include "DecimalValue.h"
#include "platform/sql/DialectError.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <vector>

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

// Which keys of the connection's last ORA_GROUP_KEY held a REAL: a connection calls its
// functions one at a time, and a row's ORA_GROUP_REALS() comes right after its key.
struct LastKey {
    sqlite3_int64 reals = 0;
};

void groupKey(sqlite3_context* context, int argc, sqlite3_value** argv) {
    const auto* nulls = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!nulls || sqlite3_value_bytes(argv[0]) != argc - 1) {
        sqlite3_result_error(context, "ORA_GROUP_KEY: uma ordem de nulos ('L' ou 'F') por chave",
                             -1);
        return;
    }
    std::string key;
    key.reserve(static_cast<size_t>(argc) * 10);
    sqlite3_int64 reals = 0;
    for (int i = 1; i < argc; ++i) {
        sqlite3_value* value = argv[i];
        if (i <= 63 && sqlite3_value_type(value) == SQLITE_FLOAT)
            reals |= sqlite3_int64{1} << (i - 1);
        switch (sqlite3_value_type(value)) {
        case SQLITE_NULL:
            key.push_back(nulls[i - 1] == 'L' ? NullLast : NullFirst);
            break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            key.push_back(Number);
            appendNumber(key, value);
            break;
        case SQLITE_TEXT:
            // The bytes as they stand, without the copy that adds a final zero.
            key.push_back(Text);
            appendBytes(key, sqlite3_value_blob(value), sqlite3_value_bytes(value));
            break;
        default:
            key.push_back(Blob);
            appendBytes(key, sqlite3_value_blob(value), sqlite3_value_bytes(value));
        }
    }
    static_cast<LastKey*>(sqlite3_user_data(context))->reals = reals;
    // TEXT, not BLOB: SQLite's sorter compares a leading text field by memcmp, and a text
    // compares under BINARY exactly as a BLOB does, zeros and all.
    sqlite3_result_text64(context, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void groupReals(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_int64(context, static_cast<LastKey*>(sqlite3_user_data(context))->reals);
}

bool readsReal(sqlite3_value* reals, sqlite3_value* number) {
    const sqlite3_int64 n = sqlite3_value_int64(number);
    return n >= 1 && n <= 63 && ((sqlite3_value_int64(reals) >> (n - 1)) & 1) != 0;
}

std::uint64_t readBigEndian(std::string_view& rest) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | static_cast<unsigned char>(rest[static_cast<size_t>(i)]);
    rest.remove_prefix(8);
    return value;
}

double fromOrderedBits(std::uint64_t bits) {
    bits = (bits >> 63) != 0 ? bits & ~(std::uint64_t{1} << 63) : ~bits;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A value of a key, cut off the front of the rest of the key; nothing when the key breaks off.
struct KeyPart {
    char tag = NullFirst;
    std::string_view body; // a number's bytes, or a text's or BLOB's as escaped
};

std::optional<KeyPart> cutPart(std::string_view& rest) {
    if (rest.empty())
        return std::nullopt;
    KeyPart part{rest.front(), {}};
    std::string_view body = rest.substr(1);
    size_t size = 0;
    switch (part.tag) {
    case NullFirst:
    case NullLast:
        break;
    case Number:
        size = body.size() >= 9 && body[8] != 0 ? 17 : 9;
        if (body.size() < size)
            return std::nullopt;
        break;
    case Text:
    case Blob:
        // Ends at the first zero not followed by 0xFF (which marks an escaped zero).
        for (size_t zero = body.find('\0');; zero = body.find('\0', zero + 2)) {
            if (zero == std::string_view::npos || zero + 1 >= body.size())
                return std::nullopt;
            if (body[zero + 1] == 0) {
                size = zero + 2;
                break;
            }
        }
        break;
    default:
        return std::nullopt;
    }
    part.body = body.substr(0, size);
    rest = body.substr(size);
    return part;
}

// A whole number within 64 bits comes back an INTEGER (as SQLite stores a whole NUMBER), unless
// it was a REAL.
void numberResult(sqlite3_context* context, std::string_view body, bool real) {
    // A REAL is its own largest double not above it.
    const double below = fromOrderedBits(readBigEndian(body));
    const std::optional<std::int64_t> whole = real ? std::nullopt : wholeNumber(below);
    if (!real && body.front() != 0) {
        body.remove_prefix(1);
        sqlite3_result_int64(context, static_cast<std::int64_t>(below) +
                                          static_cast<std::int64_t>(readBigEndian(body)));
    } else if (whole) {
        sqlite3_result_int64(context, *whole);
    } else {
        sqlite3_result_double(context, below);
    }
}

void bytesResult(sqlite3_context* context, const KeyPart& part) {
    std::string_view escaped = part.body.substr(0, part.body.size() - 2);
    std::string bytes;
    for (size_t zero = escaped.find('\0'); zero != std::string_view::npos;
         zero = escaped.find('\0')) {
        bytes.append(escaped.substr(0, zero + 1));
        escaped.remove_prefix(zero + 2);
    }
    const std::string_view value = bytes.empty() ? escaped : bytes.append(escaped);
    if (part.tag == Text)
        sqlite3_result_text64(context, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    else
        sqlite3_result_blob64(context, value.data(), value.size(), SQLITE_TRANSIENT);
}

// The values of the last key read: a row reads several values of one key in turn.
class KeyParts {
public:
    // False when the key breaks off.
    bool load(std::string_view key) {
        if (key == key_)
            return valid_;
        key_.assign(key);
        parts_.clear();
        std::string_view rest = key_;
        while (!rest.empty()) {
            const std::optional<KeyPart> part = cutPart(rest);
            if (!part)
                return valid_ = false;
            parts_.push_back(*part);
        }
        return valid_ = true;
    }

    const KeyPart* part(sqlite3_int64 number) const {
        return number >= 1 && static_cast<size_t>(number) <= parts_.size()
                   ? &parts_[static_cast<size_t>(number - 1)]
                   : nullptr;
    }

private:
    std::string key_;
    std::vector<KeyPart> parts_; // views into key_
    bool valid_ = true;
};

// ORA_GROUP_PART(key, n[, reals]): the n-th value (from 1) of an ORA_GROUP_KEY.
void groupPart(sqlite3_context* context, int argc, sqlite3_value** argv) {
    auto& parts = *static_cast<KeyParts*>(sqlite3_user_data(context));
    const auto* data = static_cast<const char*>(sqlite3_value_blob(argv[0]));
    const std::string_view key(data ? data : "",
                               data ? static_cast<size_t>(sqlite3_value_bytes(argv[0])) : 0);
    const KeyPart* part = parts.load(key) ? parts.part(sqlite3_value_int64(argv[1])) : nullptr;
    if (!part)
        sqlite3_result_error(context, "ORA_GROUP_PART: a chave não tem esse valor", -1);
    else if (part->tag == Number)
        numberResult(context, part->body, argc > 2 && readsReal(argv[2], argv[1]));
    else if (part->tag == Text || part->tag == Blob)
        bytesResult(context, *part);
    else
        sqlite3_result_null(context);
}

void registerFunction(sqlite3* db, const char* name, int argc,
                      void (*function)(sqlite3_context*, int, sqlite3_value**),
                      void* data = nullptr, void (*destroy)(void*) = nullptr,
                      int flags = SQLITE_DETERMINISTIC) {
    if (sqlite3_create_function_v2(db, name, argc, SQLITE_UTF8 | SQLITE_INNOCUOUS | flags, data,
                                   function, nullptr, nullptr, destroy) != SQLITE_OK)
        throw DialectError(std::string("Não foi possível registrar a função ") + name + ": " +
                           sqlite3_errmsg(db));
}

} // namespace

void registerGroupKey(sqlite3* db) {
    auto* last = new LastKey;
    registerFunction(db, kGroupKeyFunction, -1, groupKey, last,
                     [](void* key) { delete static_cast<LastKey*>(key); });
    // Not deterministic: without arguments it would be worked out once per statement.
    registerFunction(db, kGroupRealsFunction, 0, groupReals, last, nullptr, 0);
    // One cache per connection: SQLite calls a connection's functions one at a time.
    auto* parts = new KeyParts;
    registerFunction(db, kGroupPartFunction, 2, groupPart, parts);
    registerFunction(db, kGroupPartFunction, 3, groupPart, parts,
                     [](void* cache) { delete static_cast<KeyParts*>(cache); });
}

} // namespace server::dialect
