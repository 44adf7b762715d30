// Type trees: a walk over the nodes with one line per node, indented by depth, and the
// replacement of references by the types they name.
#include <cinttypes>
#include <cstdio>

#include "tools/vemo/base/library.h"
#include "show.h"
#include "show_text.h"
#include "tools/vemo/entries/tree_walk.h"

namespace vemo {

namespace {

// A range, and the scaling factors when they are not the plain 1, 0, 0 (an enumeration has
// none, so its factors stay so).
std::string RangeText(uint32_t type, const NodeDetails& details) {
    // The limits of an unsigned 32-bit value come as its bit pattern.
    std::string text =
        type == VEMO_TYPE_UNSIGNED_QUAD
            ? Format(", range %" PRIu32 "..%" PRIu32, static_cast<uint32_t>(details.minimum),
                     static_cast<uint32_t>(details.maximum))
            : Format(", range %d..%d", details.minimum, details.maximum);
    const uint16_t(&factors)[3] = details.factors;
    // A single factor off its default brings out all three: 10, 0, 0 gives ", factors 10 0 0".
    if (factors[0] != 1 || factors[1] != 0 || factors[2] != 0) {
        text += Format(", factors %u %u %u", factors[0], factors[1], factors[2]);
    }
    return text;
}

std::string ScalarText(uint32_t type, const NodeDetails& details) {
    std::string text = RangeText(type, details);
    // The flag decides, not the value, so an invalid value of zero is still shown, as 0x0.
    if (details.invalidSet) text += Format(", invalid 0x%" PRIX32, details.invalid);
    return text;
}

std::string BitfieldText(const NodeDetails& details) {
    // A field of three bits starting at bit 4 reads ", 3 bits at bit 4, unsigned, range 0..7" when
    // its limits are 0 and 7.
    return Format(", %s at bit %u, %s", Counted(details.width, "bit", "bits").c_str(),
                  details.bitOffset, details.isSigned ? "signed" : "unsigned") +
           RangeText(VEMO_TYPE_BITFIELD, details);
}

// The details of a node as the text after its common fields.
std::string DetailsText(const TreeNode& node) {
    // Each text made here starts with a comma and a blank, because PrintNode puts it straight
    // after the size.
    const NodeDetails& details = node.details;
    switch (node.type) {
        case VEMO_TYPE_ARRAY:
            return ", " + Counted(details.count, "element", "elements");
        case VEMO_TYPE_STRUCT:
        case VEMO_TYPE_UNION:
            return ", " + Counted(details.count, "member", "members");
        case VEMO_TYPE_REFERENCE:
            return Format(", refers to NVT %u of scope %u", details.refNvt, details.refScope);
        case VEMO_TYPE_FLOAT:
        case VEMO_TYPE_DOUBLE_FLOAT:
            // Floating-point limits come from low and high, not from the integer minimum and
            // maximum that RangeText prints.
            return ", range " + ShortestText(details.low) + ".." + ShortestText(details.high);
        case VEMO_TYPE_ENUM:
            return RangeText(VEMO_TYPE_ENUM, details) +
                   Format(", enumeration byte %u word %u", details.enumByte, details.enumWord);
        case VEMO_TYPE_BITFIELD:
            return BitfieldText(details);
        default:
            // The type goes along because unsigned 32-bit values end up here too: their stored
            // limit of -1 has to print as 4294967295.
            return ScalarText(node.type, details);
    }
}

void PrintNode(const TreeNode& node, int indent) {
    // The empty string padded to a width makes the indent: with an indent of 4, a node at depth 2
    // starts after 8 blanks.
    Print("%*s%s: %s, offset %u, size %u%s%s\n", indent + 2 * node.depth, "",
          Escaped(node.name).c_str(), TypeName(node.type).c_str(), node.offset, node.size,
          DetailsText(node).c_str(),
          InfoText(node.infoBytes[0], node.infoValues[0], node.infoBytes[1], node.infoValues[1],
                   node.infoBytes[2], node.infoValues[2])
              .c_str());
}

}  // namespace

void PrintTree(ShowJob& job, const std::string& what, TypeTreeHandle tree, int indent) {
    TreeWalk walk(tree, job.Settings().expandArrays);
    VemoStatus status = walk.Start();
    if (status != VEMO_OK) {
        job.Fail(what + ": walk", status);
        return;
    }
    // The loop has three ways out: the end of the tree and a read error return from inside, and
    // only the node limit leads to the line after it.
    while (!walk.AtLimit()) {
        TreeNode node;
        status = walk.Next(node);
        if (status == VEMO_ERR_NO_MORE_NODES) return;
        // This status means that a node was delivered and the walk can go on, so any other one
        // left at this point is an error, even VEMO_OK.
        if (status != VEMO_ERR_INCOMPLETE) {
            job.Fail(what + ": reading a node", status);
            return;
        }
        PrintNode(node, indent);
    }
    // Reaching the limit only leaves this note in the output; the job is not marked as failed.
    Print("%*s... (walk stopped after %u nodes)\n", indent, "", kMaxTreeNodes);
}

void ResolveReferences(ShowJob& job, const std::string& what, FileInfoHandle catalog,
                       FileInfoHandle file, TypeTreeHandle tree) {
    uint32_t hasReferences = 0;
    // The catalog is tested first, so without one the tree is not even scanned. A failed scan is
    // not reported here, and the tree is left as it was.
    if (catalog == nullptr || VemoScanTypeTree(tree, nullptr, &hasReferences) != VEMO_OK ||
        hasReferences == 0) {
        return;
    }
    uint8_t* programId = nullptr;
    VemoStatus status =
        VemoGetFileVersion(file, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, &programId);
    // Owned before the status check, so the ID lasts through the resolving call below and is
    // released whether or not that call is made.
    const ByteArray owned(programId);
    if (status == VEMO_OK) status = VemoResolveAllTypeTreeRefs(catalog, programId, tree, nullptr);
    // The failure is recorded but does not stop the caller: PrintEntryTree goes on to print the
    // tree as it then stands.
    if (status != VEMO_OK) job.Fail(what + ": resolving references", status);
}

}  // namespace vemo
