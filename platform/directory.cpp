#include "platform/directory.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/fault_switch.h"
#include "platform/path.h"
#include "platform/system_failure.h"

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

// Describes the entry, links followed. False when it cannot be examined for a failure of the
// system; an entry that cannot be examined otherwise (a broken link, a loop of links, one that
// vanished meanwhile) is a system entry.
bool DescribeEntry(const std::string& directory, const dirent& found, DirectoryEntry* entry) {
    const char* name = found.d_name;
    entry->name = name;
    entry->hidden = name[0] == '.';
    // A regular file or a directory that is no link says so itself; links, and file systems
    // that do not tell, are looked up.
    if (found.d_type == DT_REG || found.d_type == DT_DIR) {
        entry->subdirectory = found.d_type == DT_DIR;
        return true;
    }
    struct stat status {};
    const std::string path = directory + name;
    if (FaultFires(FaultKind::FileStatus)) return false;
    if (::stat(path.c_str(), &status) != 0) {
        if (!IsUnusableFileError(errno)) return NoteFailure();
        entry->system = true;
    } else if (S_ISDIR(status.st_mode)) {
        entry->subdirectory = true;
    } else if (!S_ISREG(status.st_mode)) {
        entry->system = true;
    }
    return true;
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
    if (FaultFires(FaultKind::ListDirectory)) return false;
    std::unique_ptr<DIR, int (*)(DIR*)> stream(opendir(directory.c_str()), closedir);
    if (!stream) return NoteFailure();
    for (;;) {
        errno = 0;
        const dirent* found = readdir(stream.get());
        if (found == nullptr) break;
        std::string_view name = found->d_name;
        if (name == "." || name == "..") continue;
        if (!MatchesWildcard(wildcard, name)) continue;
        DirectoryEntry entry;
        if (!DescribeEntry(directory, *found, &entry)) return false;
        entries->push_back(std::move(entry));
    }
    if (errno != 0) return NoteFailure();
    std::sort(entries->begin(), entries->end(), NameBefore);
    RunListingHook();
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
