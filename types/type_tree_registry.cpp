// The process-wide registry of type trees (core/handle_registry.h).
#include <new>

#include "types/type_tree.h"

namespace {

HandleRegistry<TypeTree, ObjectLock> registry(handle_value::kTreeTag);

}  // namespace

// The output is null after any failure, so AddOwnedTypeNode can hand it to its owner before
// checking the status.
VemoStatus RegisterTypeTree(TypeTree** tree) {
    *tree = nullptr;
    auto created = std::unique_ptr<TypeTree>(new (std::nothrow) TypeTree);
    if (created == nullptr) return VEMO_ERR_SYSTEM;
    created->magic = kTypeTreeMagic;
    created->state = kTreeEmpty;
    *tree = registry.Add(std::move(created));
    return *tree != nullptr ? VEMO_OK : VEMO_ERR_SYSTEM;
}

// On entry *tree must be null or point to a live tree, since its handle is read: a match skips the
// registry lookup. On failure *tree keeps its old value.
VemoStatus ValidateTypeTree(const void* handle, TypeTree** tree) {
    TypeTree* found = tree != nullptr ? *tree : nullptr;
    if (found == nullptr || found->handle != reinterpret_cast<uintptr_t>(handle)) {
        found = registry.Find(handle);
    }
    if (found == nullptr || found->magic != kTypeTreeMagic) return VEMO_ERR_TREE_HANDLE;
    if (tree != nullptr) *tree = found;
    return VEMO_OK;
}

// The caller's pointer is nulled first, so a repeated call does nothing, and FetchAndGraft can
// tell from the null that GraftReference consumed the subtree.
void ReleaseTypeTree(TypeTree** tree) {
    if (tree == nullptr || *tree == nullptr) return;
    TypeTree* released = *tree;
    *tree = nullptr;
    released->magic = 0;
    registry.Remove(released);  // the node list frees every node
}

TreeSlot* FindTreeSlot(const void* handle) {
    return registry.FindSlot(handle);
}

size_t RegisteredTreeCount() {
    return registry.Count();
}

const TypeTree* TypeTreeRegistryHead() {
    return registry.Any();
}
