// Exported functions of type trees: construction, walking, details, grafting, value overrides.
// Each checks its arguments, validates the tree handle, then calls the type tree code.
#include "api/guard.h"
#include "api/with_handle.h"
#include "core/output.h"
#include "core/status_text.h"
#include "types/type_tree.h"

namespace {

// Runs deliver on the node the walk stands on, if it is of an accepted kind:
// VEMO_ERR_INCOMPLETE (a node was delivered), else VEMO_ERR_SEQUENCE.
template <typename Body>
VemoStatus DeliverCurrentNode(TypeTree& tree, bool (*accepts)(uint32_t type), Body&& deliver) {
    // CurrentNodeOf answers null when there is no node to deliver or accepts refuses its type, so
    // both cases end as VEMO_ERR_SEQUENCE.
    const TypeNode* node = CurrentNodeOf(tree, accepts);
    if (node == nullptr) return VEMO_ERR_SEQUENCE;
    // The outputs are written only here, so after VEMO_ERR_SEQUENCE the caller's variables hold
    // what they held before. Callers must treat VEMO_ERR_INCOMPLETE as the good result of a
    // details call.
    deliver(*node);
    return VEMO_ERR_INCOMPLETE;
}

// The exported functions take small fields as 32 bits and narrow them with these two helpers. High
// bits are dropped without an error: Low8 turns 0x1FF into 0xFF.
uint8_t Low8(uint32_t value) {
    return static_cast<uint8_t>(value);
}
// The 16-bit counterpart of Low8: 65537 becomes 1.
uint16_t Low16(uint32_t value) {
    return static_cast<uint16_t>(value);
}

}  // namespace

extern "C" {

// ---- Construction ----

VEMO_API VemoStatus VemoNewTypeTreeNode(uint32_t type, const char* name, uint32_t infoByte1,
                                        uint32_t infoValue1, uint32_t infoByte2,
                                        uint32_t infoValue2, uint32_t infoByte3,
                                        uint32_t infoValue3, TypeTreeHandle* tree) {
    if (tree == nullptr) return VEMO_ERR_PARAMETER;
    const NodeInfo info{Low8(infoByte1), Low8(infoByte2), Low8(infoByte3),
                        infoValue1,      infoValue2,      infoValue3};
    if (*tree != nullptr) {
        return WithHandle(*tree, ValidateTypeTree,
                          [&](TypeTree& t) { return AddTypeNode(t, type, name, info); });
    }
    return Guarded([&] {
        // The new tree stays in the caller's variable even if the node is refused. No other
        // thread knows it before this call returns.
        TypeTree* record = nullptr;
        const VemoStatus status = RegisterTypeTree(&record);
        *tree = HandleOf(record);
        return status != VEMO_OK ? status : AddTypeNode(*record, type, name, info);
    });
}

// The detail setters name no node; they are given only the tree, and the type tree code finds the
// node the details belong to. Set the details of a node before adding further ones, since the call
// cannot say which node is meant.
VEMO_API VemoStatus VemoSetScalarDetails(TypeTreeHandle tree, int32_t minimum, int32_t maximum,
                                         uint32_t factorA, uint32_t factorB, uint32_t factorC) {
    return WithHandle(tree, ValidateTypeTree, [&](TypeTree& t) {
        // The limits keep their full 32 bits and their sign; only the three factors are narrowed
        // to 16 bits.
        return SetScalarDetails(t, minimum, maximum, Low16(factorA), Low16(factorB),
                                Low16(factorC));
    });
}

// The invalid value has a call of its own, so a scalar can have limits without having an invalid
// value. VemoGetScalarInvalidValue reports whether one was set.
VEMO_API VemoStatus VemoSetScalarInvalidValue(TypeTreeHandle tree, uint32_t invalidValue) {
    return WithHandle(tree, ValidateTypeTree,
                      [&](TypeTree& t) { return SetScalarInvalidValue(t, invalidValue); });
}

VEMO_API VemoStatus VemoSetFloatDetails(TypeTreeHandle tree, float minimum, float maximum) {
    return WithHandle(tree, ValidateTypeTree,
                      [&](TypeTree& t) { return SetFloatDetails(t, minimum, maximum); });
}

VEMO_API VemoStatus VemoSetDoubleFloatDetails(TypeTreeHandle tree, double minimum, double maximum) {
    return WithHandle(tree, ValidateTypeTree,
                      [&](TypeTree& t) { return SetDoubleFloatDetails(t, minimum, maximum); });
}

VEMO_API VemoStatus VemoSetBitfieldDetails(TypeTreeHandle tree, uint32_t width, uint32_t bitOffset,
                                           uint32_t isSigned, int32_t minimum, int32_t maximum,
                                           uint32_t factorA, uint32_t factorB, uint32_t factorC) {
    return WithHandle(tree, ValidateTypeTree, [&](TypeTree& t) {
        // Any nonzero isSigned counts as signed. Width and bit offset are cut to 8 bits before
        // SetBitfieldDetails sees them, so a width of 259 arrives as 3.
        return SetBitfieldDetails(t, Low8(width), Low8(bitOffset), isSigned != 0, minimum, maximum,
                                  Low16(factorA), Low16(factorB), Low16(factorC));
    });
}

VEMO_API VemoStatus VemoSetEnumDetails(TypeTreeHandle tree, uint32_t enumByte, uint32_t enumWord,
                                       int32_t minimum, int32_t maximum) {
    return WithHandle(tree, ValidateTypeTree, [&](TypeTree& t) {
        // The enumeration is named by a byte and a word, each narrowed to its stored size;
        // VemoGetEnumDetails delivers them in the same two sizes.
        return SetEnumDetails(t, Low8(enumByte), Low16(enumWord), minimum, maximum);
    });
}

VEMO_API VemoStatus VemoSetArrayDetails(TypeTreeHandle tree, uint32_t count) {
    // The count is narrowed first, so 65536 reaches SetArrayDetails as 0 and 65537 as 1.
    return WithHandle(tree, ValidateTypeTree,
                      [&](TypeTree& t) { return SetArrayDetails(t, Low16(count)); });
}

VEMO_API VemoStatus VemoSetStructUnionDetails(TypeTreeHandle tree, uint32_t memberCount) {
    return WithHandle(tree, ValidateTypeTree,
                      [&](TypeTree& t) { return SetStructUnionDetails(t, Low16(memberCount)); });
}

VEMO_API VemoStatus VemoSetReferenceDetails(TypeTreeHandle tree, uint32_t refScope,
                                            uint32_t refNvtIndex, uint32_t size) {
    return WithHandle(tree, ValidateTypeTree, [&](TypeTree& t) {
        // Scope, index and size are given by the caller, because the tree does not yet contain the
        // type referred to; VemoGraftReference puts it there later.
        return SetReferenceDetails(t, Low8(refScope), Low16(refNvtIndex), Low16(size));
    });
}

VEMO_API VemoStatus VemoFreeTypeTree(TypeTreeHandle tree) {
    return WithHandle(tree, ValidateTypeTree, [&](TypeTree& t) {
        // ReleaseTypeTree wants the address of a pointer, so a local one is made. The handle came
        // by value, so the caller's variable still holds it afterwards and must not be used again;
        // VemoStopStringService, in contrast, clears the caller's variable.
        TypeTree* released = &t;
        ReleaseTypeTree(&released);
        return VEMO_OK;
    });
}

// ---- Walking ----

VEMO_API VemoStatus VemoScanTypeTree(TypeTreeHandle tree, uint16_t* rootSize,
                                     uint32_t* hasReferences) {
    // This call comes before the first VemoReadTypeTreeNode: StartWalk sets up the walk that the
    // read calls then advance.
    return WithHandle(tree, ValidateTypeTree, [&](TypeTree& t) {
        bool references = false;
        VemoStatus status = StartWalk(t, rootSize, &references);
        // The flag is delivered only after a successful start. On failure hasReferences keeps its
        // old content, so test the status before using it.
        if (status == VEMO_OK) Put(hasReferences, references ? 1 : 0);
        return status;
    });
}

VEMO_API VemoStatus VemoReadTypeTreeNode(TypeTreeHandle tree, uint32_t* type, uint16_t* offset,
                                         uint16_t* size, char* name, uint16_t* nameLength,
                                         uint8_t* infoByte1, uint32_t* infoValue1,
                                         uint8_t* infoByte2, uint32_t* infoValue2,
                                         uint8_t* infoByte3, uint32_t* infoValue3) {
    return WithHandle(tree, ValidateTypeTree, [&](TypeTree& t) {
        // A name buffer without its length is refused before the walk moves on.
        if (name != nullptr && nameLength == nullptr) return VEMO_ERR_PARAMETER;
        // Each call moves the walk one step and then describes the node it stands on. A status
        // other than VEMO_OK, the end of the walk included, leaves before the outputs are touched.
        VemoStatus status = NavigateStep(t);
        if (status != VEMO_OK) return status;
        // The cursor is read only after a successful step. The details functions below look at the
        // same current node, so call them between two reads.
        const TypeNode& node = *t.cursor;
        Put(type, node.type);
        // The offset is worked out from the tree and the node together, unlike the size next to
        // it, which is taken from the node as stored.
        Put(offset, ReportedOffset(t, node));
        Put(size, node.size);
        Put(infoByte1, node.infoByte1);
        Put(infoValue1, node.infoValue1);
        Put(infoByte2, node.infoByte2);
        Put(infoValue2, node.infoValue2);
        Put(infoByte3, node.infoByte3);
        Put(infoValue3, node.infoValue3);
        // The name is copied last, after the other outputs. If the copy fails, they are already
        // delivered and the step is not taken back, so the next call goes on to the following
        // node.
        if (name != nullptr)
            status = CopyTextOut(name, nameLength, ReportedName(node, t.reportedName).c_str());
        // A delivered node gives VEMO_ERR_INCOMPLETE, which tells the caller to go on reading; a
        // failed name copy keeps its own status. A loop thus runs for as long as it gets
        // VEMO_ERR_INCOMPLETE.
        return status == VEMO_OK ? VEMO_ERR_INCOMPLETE : status;
    });
}

// Nonzero fromCurrent makes the search start at the current node of the walk, so its result
// depends on the reads made before.
VEMO_API VemoStatus VemoFindTypeTreeNode(TypeTreeHandle tree, uint32_t fromCurrent,
                                         const char* path) {
    return WithHandle(tree, ValidateTypeTree,
                      [&](TypeTree& t) { return FindTypeTreeNode(t, fromCurrent != 0, path); });
}

// ---- Details of the current node ----

VEMO_API VemoStatus VemoGetScalarDetails(TypeTreeHandle tree, int32_t* minimum, int32_t* maximum,
                                         uint16_t* factorA, uint16_t* factorB, uint16_t* factorC) {
    return WithHandle(tree, ValidateTypeTree, [&](TypeTree& t) {
        // IsScalarCode is the gate: on a node of another kind the body does not run and the call
        // returns VEMO_ERR_SEQUENCE.
        return DeliverCurrentNode(t, IsScalarCode, [&](const TypeNode& node) {
            Put(minimum, node.minimum);
            Put(maximum, node.maximum);
            Put(factorA, node.factorA);
            Put(factorB, node.factorB);
            Put(factorC, node.factorC);
        });
    });
}

VEMO_API VemoStatus VemoGetScalarInvalidValue(TypeTreeHandle tree, uint8_t* invalidValueSet,
                                              uint32_t* invalidValue) {
    return WithHandle(tree, ValidateTypeTree, [&](TypeTree& t) {
        return DeliverCurrentNode(t, IsScalarCode, [&](const TypeNode& node) {
            // The value depends on the flag. With a null invalidValueSet nothing is delivered at
            // all, and with a flag of 0 invalidValue keeps its old content, so read it only when
            // the flag is 1.
            if (invalidValueSet != nullptr) {
                *invalidValueSet = node.invalidValueSet ? 1 : 0;
                if (node.invalidValueSet) Put(invalidValue, node.invalidValue);
            }
        });
    });
}

VEMO_API VemoStatus VemoGetFloatDetails(TypeTreeHandle tree, float* minimum, float* maximum) {
    return WithHandle(tree, ValidateTypeTree, [&](TypeTree& t) {
        // Float nodes keep their limits in fields apart from the integer minimum and maximum, and
        // double nodes in a third pair, so each kind needs its own call.
        return DeliverCurrentNode(t, IsFloatCode, [&](const TypeNode& node) {
            Put(minimum, node.floatMinimum);
            Put(maximum, node.floatMaximum);
        });
    });
}

VEMO_API VemoStatus VemoGetDoubleFloatDetails(TypeTreeHandle tree, double* minimum,
                                              double* maximum) {
    return WithHandle(tree, ValidateTypeTree, [&](TypeTree& t) {
        return DeliverCurrentNode(t, IsDoubleFloatCode, [&](const TypeNode& node) {
            Put(minimum, node.doubleMinimum);
            Put(maximum, node.doubleMaximum);
        });
    });
}

VEMO_API VemoStatus VemoGetBitfieldDetails(TypeTreeHandle tree, uint8_t* width, uint8_t* bitOffset,
                                           uint32_t* isSigned, int32_t* minimum, int32_t* maximum,
                                           uint16_t* factorA, uint16_t* factorB,
                                           uint16_t* factorC) {
    return WithHandle(tree, ValidateTypeTree, [&](TypeTree& t) {
        return DeliverCurrentNode(t, IsBitfieldCode, [&](const TypeNode& node) {
            Put(width, node.width);
            Put(bitOffset, node.bitOffset);
            // The bool is widened to exactly 1 or 0, although the setter accepts any nonzero
            // value.
            Put(isSigned, node.isSigned ? 1 : 0);
            Put(minimum, node.minimum);
            Put(maximum, node.maximum);
            Put(factorA, node.factorA);
            Put(factorB, node.factorB);
            Put(factorC, node.factorC);
        });
    });
}

VEMO_API VemoStatus VemoGetEnumDetails(TypeTreeHandle tree, uint8_t* enumByte, uint16_t* enumWord,
                                       int32_t* minimum, int32_t* maximum) {
    return WithHandle(tree, ValidateTypeTree, [&](TypeTree& t) {
        // The limits share the minimum and maximum fields with scalars and bitfields, but the gate
        // keeps the calls apart: VemoGetScalarDetails cannot stand in for this one unless
        // IsScalarCode accepts the node.
        return DeliverCurrentNode(t, IsEnumCode, [&](const TypeNode& node) {
            Put(enumByte, node.enumByte);
            Put(enumWord, node.enumWord);
            Put(minimum, node.minimum);
            Put(maximum, node.maximum);
        });
    });
}

// Not a plain read: SetArrayExpansion is given the tree itself and the caller's choice to expand
// or not, where the other details functions only look at a const node. It also supplies its own
// status in place of the one from DeliverCurrentNode.
VEMO_API VemoStatus VemoGetArrayDetails(TypeTreeHandle tree, uint32_t expand, uint16_t* count) {
    return WithHandle(tree, ValidateTypeTree,
                      [&](TypeTree& t) { return SetArrayExpansion(t, expand != 0, count); });
}

VEMO_API VemoStatus VemoGetStructUnionDetails(TypeTreeHandle tree, uint16_t* memberCount) {
    return WithHandle(tree, ValidateTypeTree, [&](TypeTree& t) {
        // Structs and unions share one predicate and one count; the type from VemoReadTypeTreeNode
        // tells them apart.
        return DeliverCurrentNode(t, IsStructOrUnionCode, [&](const TypeNode& node) {
            Put(memberCount, node.memberCount);
        });
    });
}

VEMO_API VemoStatus VemoGetReferenceDetails(TypeTreeHandle tree, uint8_t* refScope,
                                            uint16_t* refNvtIndex) {
    return WithHandle(tree, ValidateTypeTree, [&](TypeTree& t) {
        // Scope and index together name the type referred to. A caller that resolves references by
        // hand reads them here, fetches that type as a tree and passes it to VemoGraftReference.
        return DeliverCurrentNode(t, IsReferenceCode, [&](const TypeNode& node) {
            Put(refScope, node.refScope);
            Put(refNvtIndex, node.refNvtIndex);
        });
    });
}

// ---- References and value overrides ----

VEMO_API VemoStatus VemoGraftReference(TypeTreeHandle tree, TypeTreeHandle subtree) {
    return Guarded([&] {
        // Both trees are held, locked in ascending order of their slots (core/lock_order.h).
        // Two handles of one slot are one tree or a stale handle: the slot is locked once.
        const bool same = SlotPosition(tree) == SlotPosition(subtree);
        const bool treeFirst = same || SlotPosition(tree) < SlotPosition(subtree);
        const HeldRecord<TypeTree> first(treeFirst ? tree : subtree);
        const HeldRecord<TypeTree> second(same ? nullptr : treeFirst ? subtree : tree);
        TypeTree* target = (treeFirst ? first : second).get();
        TypeTree* grafted = same ? target : (treeFirst ? second : first).get();
        VemoStatus status = ValidateTypeTree(tree, &target);
        if (status == VEMO_OK) status = ValidateTypeTree(subtree, &grafted);
        return status != VEMO_OK ? status : GraftReference(*target, &grafted);
    });
}

VEMO_API VemoStatus VemoApplyValOverrideEx(TypeTreeHandle tree, const uint8_t* minimumImage,
                                           const uint8_t* maximumImage,
                                           const uint8_t* invalidImage) {
    return WithHandle(tree, ValidateTypeTree, [&](TypeTree& t) {
        // The images are raw bytes without a length, so each one given has to cover the whole
        // value that the tree describes.
        return ApplyValueOverride(t, minimumImage, maximumImage, invalidImage);
    });
}

VEMO_API VemoStatus VemoApplyValOverride(TypeTreeHandle tree, const uint8_t* minimumImage,
                                         const uint8_t* maximumImage) {
    // The shorter form passes a null invalid image, so ApplyValueOverride must accept null there.
    // The limits are handled in the same way in both forms.
    return VemoApplyValOverrideEx(tree, minimumImage, maximumImage, nullptr);
}

}  // extern "C"
