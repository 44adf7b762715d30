#include "platform/directory.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "platform/path.h"

namespace platform {

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Orders names without regard to ASCII letter case; names equal that way go by byte order.
bool NameBefore(const DirectoryEntry& a, const DirectoryEntry& b) {
    const std::string& x = a.name;
    const std::string& y = b.name;
    size_t common = std::min(x.size(), y.size());
    for (size_t i = 0; i < common; ++i) {
        char cx = LowerAscii(x[i]);
        char cy = LowerAscii(y[i]);
        if (cx != cy) return static_cast<unsigned char>(cx) < static_cast<unsigned char>(cy);
    }
    if (x.size() != y.size()) return x.size() < y.size();
    return x < y;
}

// The directory part of a pattern (with "\" turned into "/") and its last component.
void SplitPattern(std::string_view pattern, std::string* directory, std::string* wildcard) {
    size_t cut = pattern.find_last_of("\\/");
    std::string_view head = cut == std::string_view::npos ? "" : pattern.substr(0, cut + 1);
    *wildcard = std::string(cut == std::string_view::npos ? pattern : pattern.substr(cut + 1));
    *directory = head.empty() ? std::string("./") : SystemPath(head);
}

DirectoryEntry DescribeEntry(const std::string& directory, const dirent& found) {
    const char* name = found.d_name;
    DirectoryEntry entry;
    entry.name = name;
    entry.hidden = name[0] == '.';
    // A regular file or a directory that is no link says so itself; links, and file systems
    // that do not tell, are looked up.
    if (found.d_type == DT_REG || found.d_type == DT_DIR) {
        entry.subdirectory = found.d_type == DT_DIR;
        return entry;
    }
    struct stat status {};
    std::string path = directory + name;
    if (stat(path.c_str(), &status) != 0) {
        entry.system = true;  // a broken link, or an entry that vanished meanwhile
    } else if (S_ISDIR(status.st_mode)) {
        entry.subdirectory = true;
    } else if (!S_ISREG(status.st_mode)) {
        entry.system = true;
    }
    return entry;
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*" || pattern == "*") return true;
    // Greedy match with backtracking to the last "*".
    size_t p = 0, n = 0, starAt = std::string_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool ListDirectory(std::string_view pattern, std::vector<DirectoryEntry>* entries) {
    entries->clear();
    std::string directory, wildcard;
    SplitPattern(pattern, &directory, &wildcard);
    std::unique_ptr<DIR, int (*)(DIR*)> stream(opendir(directory.c_str()), closedir);
    if (!stream) return false;
    while (const dirent* found = readdir(stream.get())) {
        std::string_view name = found->d_name;
        if (name == "." || name == "..") continue;
        if (!MatchesWildcard(wildcard, name)) continue;
        entries->push_back(DescribeEntry(directory, *found));
    }
    std::sort(entries->begin(), entries->end(), NameBefore);
    return true;
}

void SplitFileName(std::string_view name, std::string* base, std::string* extension) {
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        base->assign(name);
        extension->clear();
        return;
    }
    base->assign(name.substr(0, dot));
    extension->assign(name.substr(dot + 1));
}

}  // namespace platform
