#include "catalog/catalog_paths.h"

namespace {

// A character as paths compare it: letters in lower case, and "\" as "/", since both name the
// same separator.
char Folded(char c) {
    if (c == '\\') return '/';
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool EndsInSeparator(const std::string& path) {
    return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

std::string NormaliseDirectory(const std::string& directory) {
    return EndsInSeparator(directory) ? directory : directory + "/";
}

std::string CatalogFilePath(const std::string& directory) {
    return NormaliseDirectory(directory) + kCatalogFileName;
}

std::string FoldedPath(const std::string& path) {
    std::string folded(path);
    for (char& c : folded) c = Folded(c);
    return folded;
}

bool SamePathIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Folded(a[i]) != Folded(b[i])) return false;
    }
    return true;
}
