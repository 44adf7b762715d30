/*
 * Builds the stored form of directory paths and compares paths character by character after
 * folding case and separators.
 */
#include "catalog/catalog_paths.h"

bool EndsInSeparator(const std::string& path) {
    return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

std::string NormaliseDirectory(const std::string& directory) {
    return EndsInSeparator(directory) ? directory : directory + "/";
}

std::string CatalogFilePath(const std::string& directory) {
    return NormaliseDirectory(directory) + kCatalogFileName;
}

bool SamePathIgnoringCase(std::string_view a, std::string_view b) {
    // Folding maps one character to one character, so paths of different lengths cannot be equal.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldedPathChar(a[i]) != FoldedPathChar(b[i])) return false;
    }
    return true;
}
