// The process-wide registry of type trees (core/handle_registry.h).
#include <new>

#include "core/handle_registry.h"

#include "types/type_tree.h"

namespace {

HandleRegistry<TypeTree> registry(handle_value::kTreeTag);

}  // namespace

VemoStatus RegisterTypeTree(TypeTree** tree) {
    *tree = nullptr;
    std::shared_ptr<TypeTree> created;
    try {
        created = std::make_shared<TypeTree>();
    } catch (const std::bad_alloc&) {
        return VEMO_ERR_SYSTEM;
    }
    created->magic = kTypeTreeMagic;
    created->state = kTreeEmpty;
    if (!registry.Add(created)) return VEMO_ERR_SYSTEM;
    *tree = created.get();
    return VEMO_OK;
}

VemoStatus ValidateTypeTree(const void* handle, TypeTree** tree) {
    std::shared_ptr<TypeTree> pinned;
    TypeTree* found = tree != nullptr ? *tree : nullptr;
    if (found == nullptr || found->handle != reinterpret_cast<uintptr_t>(handle)) {
        pinned = registry.Find(handle);
        found = pinned.get();
    }
    if (found == nullptr || found->magic != kTypeTreeMagic) return VEMO_ERR_TREE_HANDLE;
    if (tree != nullptr) *tree = found;
    return VEMO_OK;
}

void ReleaseTypeTree(TypeTree** tree) {
    if (tree == nullptr || *tree == nullptr) return;
    TypeTree* released = *tree;
    *tree = nullptr;
    const std::shared_ptr<TypeTree> removed =
        registry.Remove(reinterpret_cast<const void*>(released->handle));
    released->magic = 0;
    released->root = nullptr;
    released->cursor = nullptr;
    released->nodes.clear();  // frees every node
}

std::shared_ptr<TypeTree> FindTypeTree(const void* handle) {
    return registry.Find(handle);
}

size_t RegisteredTreeCount() {
    return registry.Records().size();
}

const TypeTree* TypeTreeRegistryHead() {
    const auto all = registry.Records();
    return all.empty() ? nullptr : all.front().get();
}
