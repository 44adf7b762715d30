// Walking a type tree through the C interface and recording what the walk delivers, so that a
// test compares the records with what it expects.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "vemo32r.h"

namespace vemo_testing {

// One node as a walk delivers it.
struct WalkedNode {
    uint32_t type = 0;
    uint16_t offset = 0;
    uint16_t size = 0;
    std::string name;
    bool operator==(const WalkedNode&) const = default;
};

std::ostream& operator<<(std::ostream& out, const WalkedNode& node);

// A node with its first info pair and the details of its kind.
struct DetailedNode : WalkedNode {
    uint8_t infoByte1 = 0;
    uint32_t infoValue1 = 0;
    int32_t minimum = 0;  // scalar, enumeration, bitfield
    int32_t maximum = 0;
    uint16_t factorA = 0;
    uint16_t factorB = 0;
    uint16_t factorC = 0;
    uint8_t invalidSet = 0;
    uint32_t invalidValue = 0;
    double floatMinimum = 0;  // float, double float
    double floatMaximum = 0;
    uint16_t count = 0;  // array count, declared member count
    uint8_t width = 0;   // bitfield
    uint8_t bitOffset = 0;
    uint32_t isSigned = 0;
    uint8_t enumByte = 0;
    uint16_t enumWord = 0;
    uint8_t refScope = 0;
    uint16_t refNvtIndex = 0;
};

// Reads the next node of a walk under way: the status, and (when node is given) its record,
// named only when it was delivered (VEMO_ERR_INCOMPLETE); infoByte1 and infoValue1 receive
// its first info pair when given.
VemoStatus ReadWalkedNode(TypeTreeHandle tree, WalkedNode* node, uint8_t* infoByte1 = nullptr,
                          uint32_t* infoValue1 = nullptr);
// Reads nodes until one with this name was read (the walk then stands on it).
void ReadWalkUntil(TypeTreeHandle tree, const std::string& name);

// Reads on until the walk ends, which must be after its last node, and records every node;
// each array read is expanded or collapsed.
std::vector<WalkedNode> ReadRestOfWalk(TypeTreeHandle tree, bool expand);
// The same for a whole walk from the root.
std::vector<WalkedNode> WalkTree(TypeTreeHandle tree, bool expand);
// A whole walk with every node's details (arrays not expanded: each element node is read once).
std::vector<DetailedNode> WalkTreeWithDetails(TypeTreeHandle tree);

// A whole walk as text, one line "type offset size name" for each node, without checks of its
// own (for threads that compare transcripts); end receives the status the walk ended with:
// VEMO_ERR_NO_MORE_NODES after the last node, or the first other failure.
std::string WalkTreeText(TypeTreeHandle tree, VemoStatus* end);

}  // namespace vemo_testing
