// Reading the fields of a description: each read names the JSON path of the value, so that a
// missing or bad value is reported where it stands ("nvts[3].fields[2].min: above max").
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "description.h"

namespace vemo {

using DescJson = nlohmann::ordered_json;

// "a.b" and "a[3]".
std::string FieldPath(const std::string& path, const char* key);
std::string ItemPath(const std::string& path, size_t index);

// The object at path; an error when it is anything else.
const DescJson& ObjectAt(const DescJson& value, const std::string& path);
const DescJson& ArrayAt(const DescJson& value, const std::string& path);
// A field that must be there.
const DescJson& Required(const DescJson& object, const char* key, const std::string& path);
bool Has(const DescJson& object, const char* key);

// An unsigned integer up to max; `fallback` when the field is absent (none: required).
uint32_t UnsignedField(const DescJson& object, const char* key, const std::string& path,
                       uint32_t max, std::optional<uint32_t> fallback = std::nullopt);
uint32_t UnsignedValue(const DescJson& value, const std::string& path, uint32_t max);
int64_t IntegerValue(const DescJson& value, const std::string& path, int64_t min, int64_t max);
double NumberValue(const DescJson& value, const std::string& path);
bool BoolField(const DescJson& object, const char* key, const std::string& path, bool fallback);
// A stored text: UTF-8 in the description, Latin-1 bytes in the file.
std::string TextField(const DescJson& object, const char* key, const std::string& path,
                      std::optional<std::string> fallback = std::nullopt);
std::string TextValue(const DescJson& value, const std::string& path);
// Bytes written as hex digits.
vemo_writer::Bytes BytesField(const DescJson& object, const char* key, const std::string& path);

// Fails when the object holds a field not in `known` (a misspelt field would otherwise be
// silently left out).
void OnlyKnownFields(const DescJson& object, const std::string& path,
                     std::initializer_list<const char*> known);

}  // namespace vemo
