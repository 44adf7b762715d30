// Exported reference resolution: grafts the NVTs that a tree's references name, found through a
// catalog, until no reference remains.
#include "api/with_handle.h"
#include "types/type_tree_resolve.h"

extern "C" {

VEMO_API VemoStatus VemoResolveAllTypeTreeRefs(FileInfoHandle catalog, const uint8_t* programId,
                                               TypeTreeHandle tree, uint16_t* rootSize) {
    // The catalog is only searched, so other readers share it; the tree comes after it in the
    // order of locks.
    return WithHandleShared(catalog, CatalogFile, [&](FileInfo& record) {
        // A null program ID alone is accepted: references of scope 0 need none, and the search
        // refuses it for any other scope.
        if (programId == nullptr && tree == nullptr) return VEMO_ERR_PARAMETER;
        const HeldRecord<TypeTree> held(tree);
        TypeTree* resolved = held.get();
        const VemoStatus status = ValidateTypeTree(tree, &resolved);
        if (status != VEMO_OK) return status;
        return ResolveAllReferences(record, programId, *resolved, rootSize);
    });
}

}  // extern "C"
