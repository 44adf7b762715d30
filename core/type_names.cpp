/*
 * Answers questions about the base type codes: their names, the code for a name, the next code in
 * an enumeration and the size of a value. The name table is indexed by code and serves both
 * directions of the name lookup. Nothing here keeps state.
 */
#include "core/type_names.h"

#include <cctype>

#include "vemo32r.h"

namespace {

constexpr const char* kTypeNames[kTypeCodeCount] = {
    "Unknown type",
    "signed char",
    "unsigned char",
    "signed short int",
    "unsigned short int",
    "signed long int",
    "unsigned long int",
    "enum",
    "array",
    "struct",
    "union",
    "bitfield",
    "float",
    "signed quad int",
    "reference",
    "unsigned quad int",
    "double float",
};

bool EqualIgnoringCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        // tolower is defined for unsigned char values and EOF, so a negative plain char must be
        // converted first.
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    // The loop stops at the shorter string, so this holds only when both ended together; "enum"
    // does not match "enumeration".
    return *a == *b;
}

}  // namespace

const char* TypeNameOf(uint32_t code) {
    return code < kTypeCodeCount ? kTypeNames[code] : nullptr;
}

bool LookupTypeName(const char* name, uint32_t* code) {
    // Starts at 1 so that "Unknown type" is not accepted as a name. On failure the output is left
    // as it was.
    for (uint32_t candidate = 1; candidate < kTypeCodeCount; ++candidate) {
        if (EqualIgnoringCase(name, kTypeNames[candidate])) {
            *code = candidate;
            return true;
        }
    }
    return false;
}

int32_t NextSupportedNvtCode(int32_t current, bool quadDeclared, bool doubleDeclared) {
    int32_t next = current + 1;
    if (next <= static_cast<int32_t>(kLastPlainNvtCode)) return next;
    // After 14 comes 15 if quads are declared. With only doubles declared, 15 is skipped and 16
    // returned; after 16 the result is 0.
    if (next == VEMO_TYPE_UNSIGNED_QUAD && quadDeclared) return next;
    if (next <= VEMO_TYPE_DOUBLE_FLOAT && doubleDeclared) return VEMO_TYPE_DOUBLE_FLOAT;
    return 0;
}

uint16_t ValueSizeOf(uint32_t code) {
    // The sizes differ from those usual in C: a short takes one byte and a long two.
    switch (code) {
        case VEMO_TYPE_SIGNED_CHAR:
        case VEMO_TYPE_UNSIGNED_CHAR:
        case VEMO_TYPE_SIGNED_SHORT:
        case VEMO_TYPE_UNSIGNED_SHORT:
        case VEMO_TYPE_ENUM:
        case VEMO_TYPE_BITFIELD:
            return 1;
        case VEMO_TYPE_SIGNED_LONG:
        case VEMO_TYPE_UNSIGNED_LONG:
            return 2;
        case VEMO_TYPE_FLOAT:
        case VEMO_TYPE_SIGNED_QUAD:
        case VEMO_TYPE_UNSIGNED_QUAD:
            return 4;
        case VEMO_TYPE_DOUBLE_FLOAT:
            return 8;
        default:
            return 0;
    }
}
