// The process-wide registry of type trees, most recently used first.
#include <new>

#include "types/type_tree.h"

namespace {

TypeTree* registryHead = nullptr;

// Walks the registry for the address; reports the tree before it (null for the head).
TypeTree* FindTypeTree(const void* address, TypeTree** previous) {
    TypeTree* before = nullptr;
    for (TypeTree* at = registryHead; at != nullptr; before = at, at = at->next) {
        if (at == address) {
            if (previous != nullptr) *previous = before;
            return at;
        }
    }
    return nullptr;
}

}  // namespace

VemoStatus RegisterTypeTree(TypeTree** tree) {
    TypeTree* created = new (std::nothrow) TypeTree;
    *tree = created;
    if (created == nullptr) return VEMO_ERR_SYSTEM;
    created->magic = kTypeTreeMagic;
    created->state = kTreeEmpty;
    created->next = registryHead;
    registryHead = created;
    return VEMO_OK;
}

VemoStatus ValidateTypeTree(const void* handle, TypeTree** tree) {
    TypeTree* previous = nullptr;
    TypeTree* found = FindTypeTree(handle, &previous);
    if (found == nullptr || found->magic != kTypeTreeMagic) return VEMO_ERR_TREE_HANDLE;
    if (previous != nullptr) {
        previous->next = found->next;
        found->next = registryHead;
        registryHead = found;
    }
    if (tree != nullptr) *tree = found;
    return VEMO_OK;
}

void ReleaseTypeTree(TypeTree** tree) {
    if (tree == nullptr || *tree == nullptr) return;
    TypeTree* released = *tree;
    *tree = nullptr;
    TypeTree* previous = nullptr;
    if (FindTypeTree(released, &previous) == released) {
        (previous != nullptr ? previous->next : registryHead) = released->next;
    }
    released->magic = 0;
    delete released;  // the node list frees every node
}

const TypeTree* TypeTreeRegistryHead() {
    return registryHead;
}
