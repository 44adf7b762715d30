// The process-wide registry of type trees, most recently used first.
#include <new>

#include "core/handle_list.h"

#include "types/type_tree.h"

namespace {

HandleList<TypeTree> registry;

}  // namespace

VemoStatus RegisterTypeTree(TypeTree** tree) {
    TypeTree* created = new (std::nothrow) TypeTree;
    *tree = created;
    if (created == nullptr) return VEMO_ERR_SYSTEM;
    created->magic = kTypeTreeMagic;
    created->state = kTreeEmpty;
    // On a failed insert the caller's pointer must go back to null, since AddOwnedTypeNode gives
    // it to its owner before checking the status.
    if (!registry.PushFront(created)) {
        delete created;
        *tree = nullptr;
        return VEMO_ERR_SYSTEM;
    }
    return VEMO_OK;
}

VemoStatus ValidateTypeTree(const void* handle, TypeTree** tree) {
    TypeTree* found = registry.Find(handle);
    // The magic is read from the tree the registry found, not through the caller's handle.
    if (found == nullptr || found->magic != kTypeTreeMagic) return VEMO_ERR_TREE_HANDLE;
    registry.MoveToFront(found);
    if (tree != nullptr) *tree = found;
    return VEMO_OK;
}

// Nulls the caller's pointer, by which FetchAndGraft learns that GraftReference consumed the
// subtree; its nodes have moved out by then.
void ReleaseTypeTree(TypeTree** tree) {
    if (tree == nullptr || *tree == nullptr) return;
    TypeTree* released = *tree;
    *tree = nullptr;
    // Unlinking comes first, so the registry keeps no pointer to a freed tree.
    registry.Unlink(released);
    released->magic = 0;
    delete released;  // the node list frees every node
}

const TypeTree* TypeTreeRegistryHead() {
    return registry.Head();
}
