#include "writer/stored_remainder.h"

#include <algorithm>

namespace vemo_writer {

namespace {

// Runs of differing bytes closer than this are kept as one patch.
constexpr size_t kJoinDistance = 8;

uint32_t BigEndianAt(const Bytes& bytes, size_t at, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width && at + i < bytes.size(); ++i) value = value << 8 | bytes[at + i];
    return value;
}

// The two CRC fields of a file as stored: the header CRC and the data CRC at dataStart.
std::array<size_t, 2> CrcPlaces(const FileImage& image, const Bytes& bytes) {
    const size_t dataStartField = image.HeaderCrcOffset() + 2;
    return {image.HeaderCrcOffset(), BigEndianAt(bytes, dataStartField, 4)};
}

bool InCrcField(size_t at, const std::array<size_t, 2>& places) {
    return std::any_of(places.begin(), places.end(),
                       [at](size_t place) { return place != 0 && at >= place && at < place + 2; });
}

std::vector<StoredPatch> Differences(const Bytes& built, const Bytes& stored,
                                     const std::array<size_t, 2>& crcPlaces) {
    std::vector<StoredPatch> patches;
    size_t lastDifference = 0;
    for (size_t at = 0; at < stored.size(); ++at) {
        const bool differs = at >= built.size() || built[at] != stored[at];
        if (!differs || InCrcField(at, crcPlaces)) continue;
        if (!patches.empty() && at - lastDifference <= kJoinDistance) {
            StoredPatch& patch = patches.back();
            patch.bytes.insert(patch.bytes.end(),
                               stored.begin() + static_cast<ptrdiff_t>(lastDifference + 1),
                               stored.begin() + static_cast<ptrdiff_t>(at + 1));
        } else {
            patches.push_back({at, Bytes{stored[at]}});
        }
        lastDifference = at;
    }
    return patches;
}

}  // namespace

void ApplyRemainder(FileImage& image, const StoredRemainder& remainder) {
    for (const StoredPatch& patch : remainder.patches)
        image.PatchAfterHeader(patch.offset, patch.bytes);
    if (remainder.headerCrc) image.StoreHeaderCrc(*remainder.headerCrc);
    if (remainder.dataCrc) image.StoreDataCrc(*remainder.dataCrc);
    if (remainder.size) image.TruncateTo(*remainder.size);
}

StoredRemainder RemainderOf(const FileImage& image, const Bytes& stored) {
    StoredRemainder remainder;
    const Bytes built = image.Build();
    const auto crcPlaces = CrcPlaces(image, stored);
    remainder.patches = Differences(built, stored, crcPlaces);
    FileImage patched = image;
    ApplyRemainder(patched, remainder);
    const Bytes rebuilt = patched.Build();
    if (rebuilt.size() > stored.size()) remainder.size = stored.size();
    const auto crcAt = [&](size_t place) { return BigEndianAt(stored, place, 2); };
    const auto differsAt = [&](size_t place) {
        return place + 2 <= stored.size() &&
               (place + 2 > rebuilt.size() || BigEndianAt(rebuilt, place, 2) != crcAt(place));
    };
    if (differsAt(crcPlaces[0])) remainder.headerCrc = static_cast<uint16_t>(crcAt(crcPlaces[0]));
    if (crcPlaces[1] != 0 && differsAt(crcPlaces[1]))
        remainder.dataCrc = static_cast<uint16_t>(crcAt(crcPlaces[1]));
    return remainder;
}

}  // namespace vemo_writer
