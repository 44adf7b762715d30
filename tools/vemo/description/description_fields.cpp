/*
 * Reads single values out of a JSON description and turns a missing or unfit one into a
 * DescriptionError that carries the value's path. Callers build that path with FieldPath and
 * ItemPath as they go down. The readers that take a key append it themselves, so they are given
 * the path of the object and not of the field. UnsignedField and TextField look after presence and
 * the fallback, then hand the value to UnsignedValue and TextValue for the checks. Texts turn from
 * UTF-8 into Latin-1 and byte strings from hex digits on the way in, and no state is kept between
 * calls.
 */
#include "description_fields.h"

#include <cmath>

namespace vemo {

namespace {

const char* TypeOf(const DescJson& value) {
    if (value.is_null()) return "null";
    if (value.is_boolean()) return "true or false";
    if (value.is_number()) return "a number";
    if (value.is_string()) return "a text";
    if (value.is_array()) return "a list";
    return "an object";
}

// Marked noreturn because the callers use the value right after their type check, with no return
// of their own on the failing path.
[[noreturn]] void Expected(const std::string& path, const char* what, const DescJson& value) {
    throw DescriptionError(path, std::string("expected ") + what + ", found " + TypeOf(value));
}

}  // namespace

std::string FieldPath(const std::string& path, const char* key) {
    return path.empty() ? key : path + "." + key;
}

std::string ItemPath(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

const DescJson& ObjectAt(const DescJson& value, const std::string& path) {
    if (!value.is_object()) Expected(path, "an object", value);
    return value;
}

const DescJson& ArrayAt(const DescJson& value, const std::string& path) {
    if (!value.is_array()) Expected(path, "a list", value);
    return value;
}

bool Has(const DescJson& object, const char* key) {
    return object.contains(key);
}

const DescJson& Required(const DescJson& object, const char* key, const std::string& path) {
    auto found = object.find(key);
    if (found == object.end()) throw DescriptionError(FieldPath(path, key), "missing");
    return *found;
}

// The unsigned branch compares as uint64_t, since a number such as 2^63 would turn negative in an
// int64_t and slip under max. It tests max alone, so it counts on a min of 0 or below and a max of
// 0 or above. The signed branch tests both ends.
int64_t IntegerValue(const DescJson& value, const std::string& path, int64_t min, int64_t max) {
    if (!value.is_number_integer()) Expected(path, "a whole number", value);
    if (value.is_number_unsigned()) {
        uint64_t number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(max))
            throw DescriptionError(path, "above " + std::to_string(max));
        return static_cast<int64_t>(number);
    }
    int64_t number = value.get<int64_t>();
    if (number < min) throw DescriptionError(path, "below " + std::to_string(min));
    if (number > max) throw DescriptionError(path, "above " + std::to_string(max));
    return number;
}

// The range 0 to max fits uint32_t, so the cast loses nothing.
uint32_t UnsignedValue(const DescJson& value, const std::string& path, uint32_t max) {
    return static_cast<uint32_t>(IntegerValue(value, path, 0, max));
}

uint32_t UnsignedField(const DescJson& object, const char* key, const std::string& path,
                       uint32_t max, std::optional<uint32_t> fallback) {
    // The fallback covers an absent field only. A field that is there but null goes on to the type
    // check and fails as "expected a whole number, found null".
    if (fallback && !Has(object, key)) return *fallback;
    return UnsignedValue(Required(object, key, path), FieldPath(path, key), max);
}

double NumberValue(const DescJson& value, const std::string& path) {
    if (!value.is_number()) Expected(path, "a number", value);
    double number = value.get<double>();
    if (!std::isfinite(number)) throw DescriptionError(path, "not a finite number");
    return number;
}

bool BoolField(const DescJson& object, const char* key, const std::string& path, bool fallback) {
    if (!Has(object, key)) return fallback;
    const DescJson& value = object.at(key);
    if (!value.is_boolean()) Expected(FieldPath(path, key), "true or false", value);
    return value.get<bool>();
}

std::string TextValue(const DescJson& value, const std::string& path) {
    if (!value.is_string()) Expected(path, "a text", value);
    return Utf8ToLatin1(value.get<std::string>(), path);
}

std::string TextField(const DescJson& object, const char* key, const std::string& path,
                      std::optional<std::string> fallback) {
    if (fallback && !Has(object, key)) return *fallback;
    return TextValue(Required(object, key, path), FieldPath(path, key));
}

vemo_writer::Bytes BytesField(const DescJson& object, const char* key, const std::string& path) {
    const DescJson& value = Required(object, key, path);
    // The text is taken as it stands and not through TextValue, so the error asks for hex digits
    // and HexBytes judges the characters.
    if (!value.is_string()) Expected(FieldPath(path, key), "hex digits", value);
    return HexBytes(value.get<std::string>(), FieldPath(path, key));
}

void OnlyKnownFields(const DescJson& object, const std::string& path,
                     std::initializer_list<const char*> known) {
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        // key is a std::string, so == compares the characters and not the pointers.
        for (const char* name : known) found = found || key == name;
        if (!found) throw DescriptionError(FieldPath(path, key.c_str()), "unknown field");
    }
}

// Latin-1 ends at U+00FF, so in UTF-8 only the lead bytes C2 and C3 can occur. Their low two bits
// are the top bits of the result: C3 A9 gives (3 << 6) | 0x29 = E9. Any other lead byte, a stray
// continuation byte or a sequence cut off at the end is an error. Lengths measured on the result
// are therefore stored bytes.
std::string Utf8ToLatin1(const std::string& text, const std::string& path) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size() &&
                   (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            // The ++i steps over the continuation byte, which would otherwise be met as a stray
            // one in the next round.
            bytes += static_cast<char>(((c & 0x03) << 6) | (text[++i] & 0x3F));
        } else {
            throw DescriptionError(path, "a character beyond Latin-1");
        }
    }
    return bytes;
}

std::string HexText(const vemo_writer::Bytes& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

// Separators are dropped before the digits are paired, so they may stand anywhere: "0A:1 B" gives
// 0A 1B. Each kept character has passed isxdigit, so stoul cannot fail below. An empty text gives
// no bytes.
vemo_writer::Bytes HexBytes(const std::string& text, const std::string& path) {
    std::string digits;
    for (char c : text) {
        if (c == ' ' || c == ':' || c == '.') continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            throw DescriptionError(path, "not hex digits");
        digits += c;
    }
    if (digits.size() % 2 != 0) throw DescriptionError(path, "an odd number of hex digits");
    vemo_writer::Bytes bytes;
    for (size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

}  // namespace vemo
