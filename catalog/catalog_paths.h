// Paths as the catalog stores and compares them.
#pragma once

#include <string>
#include <string_view>

// The catalog file's fixed name in its directory.
constexpr const char* kCatalogFileName = "VEMO.CAT";

// True when the path ends in "\" or "/".
bool EndsInSeparator(const std::string& path);

// A directory path as stored: a separator is appended unless it already ends in one.
std::string NormaliseDirectory(const std::string& directory);

// The path of the catalog file in the directory.
std::string CatalogFilePath(const std::string& directory);

// A character as paths compare it: ASCII letters in lower case, and "\\" as "/", since both
// name the same separator.
inline char FoldedPathChar(char c) {
    if (c == '\\') return '/';
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Equality of two paths without regard to ASCII letter case; "\" and "/" count as the same
// separator.
bool SamePathIgnoringCase(std::string_view a, std::string_view b);
