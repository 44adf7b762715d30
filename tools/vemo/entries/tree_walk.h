// The walk over a type tree through the library's C interface, one node at a time in pre-order,
// each node with its depth and the details of its kind. The text of `vemo show` and the JSON of
// the commands that go through whole files (type_tree.h) are both made from these nodes.
#pragma once

#include <vemo32r.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vemo {

// A walk with every array element visited can visit far more nodes than a tree holds; the tool
// gives up on a tree after this many nodes, whatever the tree claims.
constexpr uint32_t kMaxTreeNodes = 100000;

// The details of a node, as its kind's detail query delivers them; which fields hold depends on
// the node's type.
struct NodeDetails {
    uint16_t count = 0;  // an array's elements, a structure's or union's members
    uint8_t refScope = 0;
    uint16_t refNvt = 0;
    int32_t minimum = 0;  // scalars, bitfields, enumerations
    int32_t maximum = 0;
    uint16_t factors[3] = {1, 0, 0};  // scalars, bitfields
    bool invalidSet = false;          // scalars
    uint32_t invalid = 0;
    uint8_t width = 0;  // bitfields
    uint8_t bitOffset = 0;
    bool isSigned = false;
    uint8_t enumByte = 0;  // enumerations
    uint16_t enumWord = 0;
    double low = 0;  // floats and double floats; a float's as its shortest decimal
    double high = 0;
};

// The shortest decimal that reads back as the same double ("0.1", "3.4028235e+38").
std::string ShortestText(double value);

// One node of a walk: the common fields, where it stands and its details.
struct TreeNode {
    uint32_t type = 0;
    uint16_t offset = 0;
    uint16_t size = 0;
    std::string name;  // as stored
    uint8_t infoBytes[3] = {};
    uint32_t infoValues[3] = {};
    int depth = 0;          // 0 for the root
    uint32_t children = 0;  // the visits below it: its members, or its element once or per element
    NodeDetails details;
};

class TreeWalk {
  public:
    // With expandArrays the walk visits every element of an array, else one.
    TreeWalk(TypeTreeHandle tree, bool expandArrays) : tree_(tree), expandArrays_(expandArrays) {}

    // Starts the walk before the root.
    VemoStatus Start();
    // Advances the walk: VEMO_ERR_INCOMPLETE when a node was delivered into `node` (also with
    // its name cut), VEMO_ERR_NO_MORE_NODES at the end, else the failure.
    VemoStatus Next(TreeNode& node);
    // Whether the walk has been advanced kMaxTreeNodes times.
    bool AtLimit() const { return advances_ >= kMaxTreeNodes; }

  private:
    int NextDepth();
    void ReadDetails(TreeNode& node);

    TypeTreeHandle tree_;
    bool expandArrays_;
    uint32_t advances_ = 0;
    std::vector<uint32_t> pending_;  // visits still to come at each open container level
};

}  // namespace vemo
