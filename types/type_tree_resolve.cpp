// Resolving references. Each reference is looked up in the catalog (the type file of its scope
// for the device), that file is opened, the named NVT fetched and grafted, and the file closed
// again. Then a new walk starts from the root, so that references brought in by grafted types
// are found as well.
//
// The lookup depends only on the reference's scope and NVT number (the catalog and program ID
// are the same for the whole resolution), so a reference with the same scope and number as a
// type it lies inside would bring that type in again and again. Each grafted root therefore
// remembers which reference it replaced and inside which grafted type it lies; a reference that
// repeats one of the types around it ends the resolution.
#include "types/type_tree_resolve.h"

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalog/catalog_search.h"
#include "container/file_open.h"
#include "types/type_retrieval.h"

namespace {

constexpr uint16_t kPathCapacity = 260;
constexpr size_t kNoOrigin = static_cast<size_t>(-1);

struct ReferenceKey {
    uint8_t scope = 0;
    uint16_t nvtIndex = 0;
    bool operator==(const ReferenceKey&) const = default;
};

// The grafted types of one resolution, each with the grafted type it lies inside.
class GraftOrigins {
  public:
    // The innermost grafted type that holds the node (the node itself included).
    size_t Enclosing(const TypeNode* node) const {
        for (; node != nullptr; node = node->parent) {
            auto found = roots_.find(node);
            if (found != roots_.end()) return found->second;
        }
        return kNoOrigin;
    }

    // Whether the grafted type at origin, or one around it, came from the same reference.
    bool Repeats(size_t origin, const ReferenceKey& key) const {
        for (; origin != kNoOrigin; origin = origins_[origin].outer) {
            if (origins_[origin].key == key) return true;
        }
        return false;
    }

    // The reference is about to be released by a graft.
    void Forget(const TypeNode* reference) { roots_.erase(reference); }

    // The root grafted for the reference key, inside the grafted type outer.
    void Record(const TypeNode* root, const ReferenceKey& key, size_t outer) {
        origins_.push_back({key, outer});
        roots_[root] = origins_.size() - 1;
    }

  private:
    struct Origin {
        ReferenceKey key;
        size_t outer;
    };
    std::unordered_map<const TypeNode*, size_t> roots_;
    std::vector<Origin> origins_;
};

struct Resolution {
    FileInfo& catalog;
    const uint8_t* programId;
    GraftOrigins origins;
    size_t graftedNodes = 0;
};

// A type file opened for one reference; closed on every path out.
class OpenedTypeFile {
  public:
    OpenedTypeFile() = default;
    ~OpenedTypeFile() {
        if (record_ != nullptr) CloseFileInfo(record_);
    }
    OpenedTypeFile(const OpenedTypeFile&) = delete;
    OpenedTypeFile& operator=(const OpenedTypeFile&) = delete;

    VemoStatus Open(const char* path) {
        return OpenResourceFile(path, VEMO_FILE_TYPE, 0, true, &record_);
    }
    FileInfo& Record() { return *record_; }
    VemoStatus Close() { return CloseFileInfo(std::exchange(record_, nullptr)); }

  private:
    FileInfo* record_ = nullptr;
};

// Fetches the NVT from the open file and grafts it in place of the reference at the cursor.
VemoStatus FetchAndGraft(Resolution& run, TypeTree& tree, FileInfo& file, const ReferenceKey& key,
                         size_t outer) {
    TypeTreeHandle handle = nullptr;
    VemoStatus status = GetNvt(file, key.nvtIndex, &handle);
    if (status != VEMO_OK) return status;
    TypeTree* fetched = nullptr;
    if (ValidateTypeTree(handle, &fetched) != VEMO_OK) return VEMO_ERR_INTERNAL;
    OwnedTypeTree subtree(fetched);
    size_t nodes = subtree->nodes.size();
    if (nodes > kMaxGraftedNodes - run.graftedNodes) return VEMO_ERR_SYSTEM;

    // The reference goes with the graft; should the graft fail, the resolution ends anyway.
    run.origins.Forget(tree.cursor);
    TypeTree* consumed = subtree.get();
    status = GraftReference(tree, &consumed);
    if (consumed == nullptr) subtree.release();  // the graft took it over
    if (status != VEMO_OK) return status;
    run.graftedNodes += nodes;
    run.origins.Record(tree.cursor, key, outer);
    return VEMO_OK;
}

// Replaces the reference the walk stands on by the NVT it names.
VemoStatus ResolveReference(Resolution& run, TypeTree& tree) {
    const TypeNode& reference = *tree.cursor;
    const ReferenceKey key{reference.refScope, reference.refNvtIndex};
    size_t outer = run.origins.Enclosing(&reference);
    if (run.origins.Repeats(outer, key)) return VEMO_ERR_INTERNAL;

    char path[kPathCapacity] = {};
    uint16_t length = kPathCapacity;
    const SearchOutputs found{path, &length};
    VemoStatus status =
        SearchCatalog(run.catalog, run.programId, key.scope, VEMO_FILE_TYPE, 0, found);
    if (status != VEMO_OK) return status;
    OpenedTypeFile file;
    status = file.Open(path);
    if (status != VEMO_OK) return status;
    status = FetchAndGraft(run, tree, file.Record(), key, outer);
    VemoStatus closed = file.Close();
    return status != VEMO_OK ? status : closed;
}

}  // namespace

VemoStatus ResolveAllReferences(FileInfo& catalog, const uint8_t* programId, TypeTree& tree,
                                uint16_t* rootSize) {
    Resolution run{catalog, programId, {}, 0};
    uint16_t size = 0;
    bool references = false;
    VemoStatus status = StartWalk(tree, &size, &references);
    while (status == VEMO_OK && references) {
        status = WalkToNextReference(tree);
        if (status == VEMO_ERR_NO_MORE_NODES) {
            status = VEMO_OK;  // the walk found no further reference
            break;
        }
        if (status == VEMO_OK) status = ResolveReference(run, tree);
        if (status == VEMO_OK) status = StartWalk(tree, &size, &references);
    }
    if (status != VEMO_OK) return status;
    // No reference left: the walk just started is over.
    tree.cursor = nullptr;
    tree.state = kTreeComplete;
    if (rootSize != nullptr) *rootSize = size;
    return VEMO_OK;
}
