// A catalog record as held in memory beside its list's offsets, and the index that finds a
// list's entry by its path, so that duplicate checks, searches and the dependency code never
// read the records again from the file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct FileRecordFields {
    uint16_t number = 0;
    uint16_t length = 0;  // length of the record after its length field
    uint8_t kind = 0;
    uint8_t scope = 0;
    std::array<uint8_t, 8> programIdTemplate{};
    uint16_t directoryNumber = 0;
    uint16_t dataVersionMajor = 0;
    uint8_t dataVersionMinor = 0;
    uint32_t locale = 0;

    bool operator==(const FileRecordFields&) const = default;
};

// One record: the fields of a file record (unused for a directory record) and the path as
// stored, with its key as paths compare.
struct CatalogEntry {
    FileRecordFields fields;
    std::string path;
    uint64_t pathKey = 0;
};

// The key of a path as paths compare: equal for paths that differ only in ASCII letter case or
// in "\" against "/".
uint64_t PathKey(const std::string& path);

// The positions (1-based) of a list's entries by the key of their paths: open addressing over
// a table at most half full, so that a lookup costs the same however long the list is. Only
// Reserve allocates; the other steps cannot fail.
class PathIndex {
  public:
    // Makes room for count positions, taking over those of the entries. May throw bad_alloc,
    // and then leaves the index as it was.
    void Reserve(const std::vector<CatalogEntry>& entries, size_t count);
    // Adds the position of the entry with the key; Reserve has made room for it.
    void Insert(uint64_t key, uint32_t position);
    // Indexes the entries again after any change other than an append, in the room it has.
    void Rebuild(const std::vector<CatalogEntry>& entries);
    // The first position whose entry's path equals path as paths compare; 0 when none does.
    uint32_t Find(const std::vector<CatalogEntry>& entries, const std::string& path) const;

  private:
    std::vector<uint32_t> slots_;  // a position, or 0 for a free slot; a power of two long
};
