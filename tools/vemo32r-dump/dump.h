// What the files of vemo32r-dump share: the options, the record of one command-line argument
// being dumped, and the dump of each kind of file.
#pragma once

#include <vemo32r.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vemodump {

struct Options {
    bool verifyCrc = true;
    bool expandArrays = false;
    std::string kind;              // empty: found from the file
    std::string catalogDirectory;  // resolves type references through this catalog
};

// What one command-line argument turned out to be, and whether anything about it failed.
class Dump {
  public:
    Dump(const std::string& path, const Options& options) : path_(path), options_(options) {}

    const std::string& Path() const { return path_; }
    const Options& Settings() const { return options_; }
    bool Failed() const { return failed_; }

    // Reports a failure with the library's text for its status.
    void Fail(const std::string& what, VemoStatus status);

  private:
    std::string path_;
    const Options& options_;
    bool failed_ = false;
};

// The common header of every file kind.
void PrintHeader(Dump& dump, FileInfoHandle file, uint32_t kind);

// Type trees: walked one line per node, indented by depth; references replaced by the types
// they name through the catalog, when there is one.
void PrintTree(Dump& dump, const std::string& what, TypeTreeHandle tree, int indent);
void ResolveReferences(Dump& dump, const std::string& what, FileInfoHandle catalog,
                       FileInfoHandle file, TypeTreeHandle tree);

// The bodies of the binary resource files.
void DumpTypeFile(Dump& dump, FileInfoHandle file);
void DumpFptFile(Dump& dump, FileInfoHandle file);
void DumpLanguageFile(Dump& dump, FileInfoHandle file);
// Opens the argument as each of the kinds in turn and dumps the first that fits.
void DumpResourceFile(Dump& dump, const std::vector<uint32_t>& kinds);

// Catalogs and the format files they list. One entry of a catalog's list of files:
struct CatalogEntry {
    uint8_t scope = 0;
    std::string programTemplate;
    uint16_t directory = 0;
    uint16_t major = 0;
    uint8_t minor = 0;
    uint32_t locale = 0;
    std::string path;
};
VemoStatus ReadCatalogEntry(FileInfoHandle catalog, uint32_t kind, uint32_t index,
                            CatalogEntry& entry);
// The catalog of the directory; null when it cannot be opened, reported when asked to.
FileInfoHandle OpenCatalogOf(Dump& dump, const std::string& directory, bool reportFailure);
void DumpCatalogDirectory(Dump& dump, const std::string& directory);
void DumpFormatFile(Dump& dump);

}  // namespace vemodump
