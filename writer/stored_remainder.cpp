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

// The CRC fields whose bytes the patches leave to the CRC computation: not a data CRC that a
// damaged dataStart puts inside the header (the patches must restore the fields there first).
std::array<size_t, 2> WorkedOutCrcs(const FileImage& image, const std::array<size_t, 2>& places) {
    return {places[0], places[1] >= image.HeaderEnd() ? places[1] : 0};
}

// The 16-bit value whose bytes stand at `place` in `stored`; a field cut by the end of the file
// keeps the low byte `rebuilt` has.
uint32_t StoredCrc(const Bytes& stored, const Bytes& rebuilt, size_t place) {
    const uint32_t low = place + 1 < stored.size()    ? stored[place + 1]
                         : place + 1 < rebuilt.size() ? rebuilt[place + 1]
                                                      : 0;
    return uint32_t{stored[place]} << 8 | low;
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
        // A CRC field is worked out again, unless it lies beyond what the fields build: then
        // its bytes make the image long enough for it.
        if (!differs || (at < built.size() && InCrcField(at, crcPlaces))) continue;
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
    const auto workedOut = WorkedOutCrcs(image, crcPlaces);
    remainder.patches = Differences(built, stored, workedOut);
    // Patched length fields move the CRCs, which can uncover bytes the first comparison found
    // equal; compare again until nothing new differs. Every patch holds stored bytes, so
    // patches that overlap agree.
    Bytes rebuilt;
    for (int round = 0; round < 4; ++round) {
        FileImage patched = image;
        ApplyRemainder(patched, remainder);
        rebuilt = patched.Build();
        std::vector<StoredPatch> more = Differences(rebuilt, stored, workedOut);
        if (more.empty()) break;
        remainder.patches.insert(remainder.patches.end(), more.begin(), more.end());
        std::stable_sort(
            remainder.patches.begin(), remainder.patches.end(),
            [](const StoredPatch& a, const StoredPatch& b) { return a.offset < b.offset; });
    }
    if (rebuilt.size() > stored.size()) remainder.size = stored.size();
    // A CRC as stored where the one worked out differs (also when the file ends inside it).
    const auto storedCrc = [&](size_t place) -> std::optional<uint16_t> {
        if (place >= stored.size()) return std::nullopt;
        const uint32_t crc = StoredCrc(stored, rebuilt, place);
        if (place + 2 <= rebuilt.size() && BigEndianAt(rebuilt, place, 2) == crc)
            return std::nullopt;
        return static_cast<uint16_t>(crc);
    };
    remainder.headerCrc = storedCrc(crcPlaces[0]);
    if (crcPlaces[1] != 0) remainder.dataCrc = storedCrc(crcPlaces[1]);
    return remainder;
}

}  // namespace vemo_writer
