// Paths as the catalog stores and compares them.
#pragma once

#include <string>

// The catalog file's fixed name in its directory.
constexpr const char* kCatalogFileName = "VEMO.CAT";

// True when the path ends in "\" or "/".
bool EndsInSeparator(const std::string& path);

// A directory path as stored: a separator is appended unless it already ends in one.
std::string NormaliseDirectory(const std::string& directory);

// The path of the catalog file in the directory.
std::string CatalogFilePath(const std::string& directory);

// A path in the form in which paths compare: ASCII letters in lower case, "\\" as "/".
std::string FoldedPath(const std::string& path);

// Equality of two paths without regard to ASCII letter case; "\" and "/" count as the same
// separator.
bool SamePathIgnoringCase(const std::string& a, const std::string& b);
