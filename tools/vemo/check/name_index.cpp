// Reading name indexes and answering lookups from them.
#include "name_index.h"

#include <algorithm>
#include <map>

namespace vemo {

namespace {

constexpr size_t kNamePrefixLength = 4;  // "SNVT", "UCPT": the key is what follows

class Bytes {
  public:
    Bytes(const std::vector<uint8_t>& bytes, size_t at) : bytes_(bytes), at_(at) {}
    bool Ok() const { return ok_; }
    uint32_t Take(size_t width, bool bigEndian) {
        if (at_ + width > bytes_.size()) {
            ok_ = false;
            return 0;
        }
        uint32_t value = 0;
        for (size_t i = 0; i < width; ++i) {
            const size_t byte = bigEndian ? at_ + i : at_ + width - 1 - i;
            value = value << 8 | bytes_[byte];
        }
        at_ += width;
        return value;
    }

  private:
    const std::vector<uint8_t>& bytes_;
    size_t at_;
    bool ok_ = true;
};

std::vector<uint32_t> ReadTable(Bytes& in, size_t count, bool large) {
    std::vector<uint32_t> table(count);
    for (uint32_t& offset : table) offset = in.Take(4, large);
    return table;
}

// The index entries as entry numbers, and the entry number each record stores.
NameIndex Resolve(const std::vector<uint8_t>& bytes, const std::vector<uint32_t>& offsets,
                  const std::vector<uint32_t>& names) {
    NameIndex index;
    std::map<uint32_t, uint32_t> entryAt;
    index.storedEntry.assign(offsets.size() + 1, 0);
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (offsets[i] == 0) continue;
        entryAt.emplace(offsets[i], i + 1);
        Bytes record(bytes, offsets[i]);
        index.storedEntry[i + 1] = static_cast<uint16_t>(record.Take(2, true));
    }
    for (uint32_t offset : names) {
        auto found = entryAt.find(offset);
        index.chain.push_back(found != entryAt.end() ? found->second : 0);
    }
    return index;
}

std::string KeyOf(const std::string& name) {
    return name.size() > kNamePrefixLength ? name.substr(kNamePrefixLength) : "";
}

}  // namespace

bool ReadTypeNameIndexes(const std::vector<uint8_t>& bytes, TypeNameIndexes& indexes,
                         std::string& problem) {
    problem = "too short for its index";
    if (bytes.size() < 787) return false;
    const uint8_t formatVersion = bytes[786];
    const bool large = formatVersion >= 3;  // also the byte order of the offset tables
    indexes.userSet = bytes[0] == 'U';
    // The header, the program ID, the scope and fourteen information words come first.
    Bytes in(bytes, (large ? 802 : 800) + 8 + 1 + 14 * 2);
    uint32_t counts[3], indexed[3];
    for (uint32_t& count : counts) count = in.Take(2, true);
    for (size_t i = 0; i < 3; ++i) {
        const uint32_t unindexed = formatVersion >= 4 ? in.Take(2, true) : 0;
        indexed[i] = counts[i] - std::min(unindexed, counts[i]);
    }
    const std::vector<uint32_t> nvtOffsets = ReadTable(in, counts[0], large);
    const std::vector<uint32_t> nvtNames = ReadTable(in, indexed[0], large);
    const std::vector<uint32_t> cptOffsets = ReadTable(in, counts[1], large);
    const std::vector<uint32_t> cptNames = ReadTable(in, indexed[1], large);
    if (!in.Ok()) return false;
    indexes.nvts = Resolve(bytes, nvtOffsets, nvtNames);
    indexes.cpts = Resolve(bytes, cptOffsets, cptNames);
    problem.clear();
    return true;
}

std::vector<uint32_t> LookupResults(const NameIndex& index, bool userSet,
                                    const std::vector<std::string>& names) {
    // The lookup of a key stops at the first index entry whose key is not before it, which is
    // where the running maximum of the keys first reaches it; the running maximum only grows,
    // so a binary search finds that place.
    std::vector<std::string> keys, highest;
    for (uint32_t entry : index.chain) {
        keys.push_back(entry < names.size() ? KeyOf(names[entry]) : "");
        highest.push_back(highest.empty() ? keys.back() : std::max(highest.back(), keys.back()));
    }
    std::vector<uint32_t> results(names.size(), 0);
    const char prefix = userSet ? 'U' : 'S';
    for (size_t entry = 1; entry < names.size(); ++entry) {
        const std::string& name = names[entry];
        if (name.size() <= kNamePrefixLength || name[0] != prefix) continue;
        const std::string key = KeyOf(name);
        auto stop = std::lower_bound(highest.begin(), highest.end(), key);
        if (stop == highest.end()) continue;
        const size_t at = static_cast<size_t>(stop - highest.begin());
        const uint32_t found = index.chain[at];
        if (keys[at] == key && found != 0 && found < index.storedEntry.size()) {
            results[entry] = index.storedEntry[found];
        }
    }
    return results;
}

}  // namespace vemo
