#include "platform/registry_store.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/text_lines.h"

namespace platform {
namespace {

constexpr const char* kRegistryVariable = "VEMO32R_REGISTRY";
constexpr const char* kDefaultRegistryFile = "/etc/vemo32r/registry.reg";

std::string Lower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string_view TrimBackslashes(std::string_view text) {
    while (!text.empty() && text.front() == '\\') text.remove_prefix(1);
    while (!text.empty() && text.back() == '\\') text.remove_suffix(1);
    return text;
}

// The canonical form of a key path: the root's short name, a backslash and the lower-cased
// path, so that keys compare without regard to case or to the spelling of the root.
std::string CanonicalKey(RegistryRoot root, std::string_view subKey) {
    const char* rootName = root == RegistryRoot::ClassesRoot ? "hkcr" : "hklm";
    return std::string(rootName) + "\\" + Lower(TrimBackslashes(subKey));
}

// The canonical key of a section's text between its brackets; empty for a section that
// deletes a key or names a root that is not served.
std::optional<std::string> SectionKey(std::string_view inner) {
    inner = Trim(inner);
    if (inner.empty() || inner.front() == '-') return std::nullopt;
    const size_t split = inner.find('\\');
    const std::string root = Lower(inner.substr(0, split));
    const std::string_view path =
        split == std::string_view::npos ? std::string_view{} : inner.substr(split + 1);
    if (root == "hkey_classes_root" || root == "hkcr") {
        return CanonicalKey(RegistryRoot::ClassesRoot, path);
    }
    if (root == "hkey_local_machine" || root == "hklm") {
        return CanonicalKey(RegistryRoot::LocalMachine, path);
    }
    return std::nullopt;
}

// Reads the quoted text that starts at line[*at] (a '"'), turning \\ and \" into \ and ";
// another backslash stands for itself. Leaves *at after the closing quote. Empty when the
// text is not closed.
std::optional<std::string> ReadQuoted(std::string_view line, size_t* at) {
    std::string text;
    for (size_t i = *at + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            *at = i + 1;
            return text;
        }
        if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '\\' || line[i + 1] == '"')) {
            ++i;
        }
        text += line[i];
    }
    return std::nullopt;
}

// Parses a value line: @="text" or "name"="text". Lines of other value kinds (dword:, hex:,
// deletions) and malformed lines give nothing, so such values cannot be read as text.
bool ParseTextValue(std::string_view line, std::string* name, std::string* value) {
    size_t at = 0;
    if (line.front() == '@') {
        name->clear();
        at = 1;
    } else if (line.front() == '"') {
        std::optional<std::string> quotedName = ReadQuoted(line, &at);
        if (!quotedName) return false;
        *name = Lower(*quotedName);
    } else {
        return false;
    }
    std::string_view rest = Trim(line.substr(at));
    if (rest.empty() || rest.front() != '=') return false;
    rest = Trim(rest.substr(1));
    if (rest.empty() || rest.front() != '"') return false;
    size_t end = 0;
    std::optional<std::string> text = ReadQuoted(rest, &end);
    if (!text || !Trim(rest.substr(end)).empty()) return false;
    *value = *text;
    return true;
}

bool IsRegistryBanner(std::string_view line) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (line.substr(0, kBom.size()) == kBom) line.remove_prefix(kBom.size());
    line = Trim(line);
    return line == "Windows Registry Editor Version 5.00" || line == "REGEDIT4";
}

}  // namespace

std::string RegistryFilePath() {
    const char* named = std::getenv(kRegistryVariable);
    return named != nullptr && named[0] != '\0' ? named : kDefaultRegistryFile;
}

std::optional<RegistryKey> OpenRegistryKey(RegistryRoot root, const std::string& subKey) {
    TextLineReader file(RegistryFilePath());
    std::string line;
    if (!file.ReadLine(&line) || !IsRegistryBanner(line)) return std::nullopt;

    const std::string wanted = CanonicalKey(root, subKey);
    std::optional<RegistryKey> key;
    bool inWanted = false;
    while (file.ReadLine(&line)) {
        const std::string_view text = Trim(line);
        if (text.empty() || text.front() == ';') continue;
        if (text.front() == '[') {
            const size_t close = text.rfind(']');
            std::optional<std::string> section;
            if (close != std::string_view::npos) section = SectionKey(text.substr(1, close - 1));
            inWanted = section && *section == wanted;
            if (inWanted && !key) key.emplace();
            continue;
        }
        std::string name;
        std::string value;
        if (inWanted && ParseTextValue(text, &name, &value)) key->values[name] = value;
    }
    // A file not read to its end may hold other values for the key further on.
    if (file.Failed()) return std::nullopt;
    return key;
}

std::optional<std::string> QueryRegistryValue(const RegistryKey& key, const char* valueName) {
    const auto found = key.values.find(valueName == nullptr ? std::string() : Lower(valueName));
    if (found == key.values.end()) return std::nullopt;
    return found->second;
}

}  // namespace platform

VemoStatus ReadRegistryString(platform::RegistryRoot root, const char* subKey,
                              const char* valueName, char* buffer, uint32_t* size) {
    const std::optional<platform::RegistryKey> key =
        platform::OpenRegistryKey(root, subKey == nullptr ? "" : subKey);
    if (!key) return VEMO_ERR_SYSTEM;
    if (buffer == nullptr || size == nullptr) return VEMO_OK;
    const std::optional<std::string> value = platform::QueryRegistryValue(*key, valueName);
    if (!value || value->size() >= *size) return VEMO_ERR_SYSTEM;
    std::memcpy(buffer, value->c_str(), value->size() + 1);
    *size = static_cast<uint32_t>(value->size() + 1);
    return VEMO_OK;
}
