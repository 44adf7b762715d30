// Status texts, their truncation rules, the text-output rule and the library version.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/status_text.h"
#include "vemo32r.h"

namespace {

// What one call left behind: its status, the text up to the terminator, and the length as the call
// rewrote it.
struct Rendered {
    VemoStatus status;
    std::string text;
    uint16_t length;
};

Rendered Render(int32_t code, uint16_t capacity) {
    // Must stay larger than the capacities passed in, so that filler bytes remain behind the
    // capacity to reveal an overrun.
    char buffer[300];
    std::memset(buffer, 'x', sizeof buffer);
    // The length goes in as the capacity in bytes and comes out as the call's result.
    uint16_t length = capacity;
    VemoStatus status = VemoGetZOTAPIErrorString(code, buffer, &length);
    // Guarantees an end for the string built below even if the call wrote no terminator; the check
    // loop leaves this byte out for that reason.
    buffer[sizeof buffer - 1] = '\0';
    // Nothing may be written past the capacity.
    for (size_t i = capacity; i < sizeof buffer - 1; ++i) EXPECT_EQ(buffer[i], 'x') << i;
    // With capacity 0 the buffer holds nothing but filler, so the text is reported as empty
    // instead of being read from it.
    return {status, capacity == 0 ? std::string() : std::string(buffer), length};
}

TEST(StatusText, EveryCodeEndsInItsTag) {
    // Codes 1 to 29 have texts of their own; 0, 30 and negative codes get the "Unknown error code"
    // text.
    for (int32_t code = 1; code <= 29; ++code) {
        Rendered r = Render(code, 200);
        EXPECT_EQ(r.status, VEMO_OK);
        std::string tag = "[ZOT#" + std::to_string(code) + "]";
        EXPECT_EQ(r.text.substr(r.text.size() - tag.size()), tag);
        // The returned length counts the terminator: "CRC fails [ZOT#3]" has 17 characters and
        // reports 18.
        EXPECT_EQ(r.length, r.text.size() + 1);
    }
    EXPECT_EQ(Render(VEMO_ERR_STRING_SERVICE, 200).text, "String service error [ZOT#28]");
    EXPECT_EQ(Render(VEMO_ERR_NOT_FMT_FILE, 200).text, "File is not a format (FMT) file [ZOT#20]");
}

TEST(StatusText, RendersAndCutsAsSpecified) {
    struct Case {
        int32_t code;
        uint16_t capacity;
        VemoStatus status;
        const char* text;
        uint16_t length;
    };
    // A known text is simply cut: at capacity 17, 16 characters and the terminator fit, which
    // loses the "]". An unknown code falls back to its tag alone, so that the number survives: the
    // full text for 30 needs 28 bytes, the tag needs 9, and capacities 27 down to 9 give
    // "[ZOT#30]". At 8 the tag does not fit either, and the full text is cut to "Unknown". A cut
    // leaves the length at the capacity, even where the tag is shorter.
    const Case cases[] = {
        {3, 18, VEMO_OK, "CRC fails [ZOT#3]", 18},
        {3, 17, VEMO_ERR_TRUNCATED, "CRC fails [ZOT#3", 17},
        {3, 1, VEMO_ERR_TRUNCATED, "", 1},
        {0, 100, VEMO_OK, "Unknown error code [ZOT#0]", 27},
        {-1, 100, VEMO_OK, "Unknown error code [ZOT#-1]", 28},
        {30, 100, VEMO_OK, "Unknown error code [ZOT#30]", 28},
        {30, 28, VEMO_OK, "Unknown error code [ZOT#30]", 28},
        {30, 27, VEMO_ERR_TRUNCATED, "[ZOT#30]", 27},
        {30, 10, VEMO_ERR_TRUNCATED, "[ZOT#30]", 10},
        {30, 9, VEMO_ERR_TRUNCATED, "[ZOT#30]", 9},
        {30, 8, VEMO_ERR_TRUNCATED, "Unknown", 8},
        {INT32_MIN, 100, VEMO_OK, "Unknown error code [ZOT#-2147483648]", 37},
    };
    for (const Case& c : cases) {
        Rendered r = Render(c.code, c.capacity);
        EXPECT_EQ(r.status, c.status) << c.code << " / " << c.capacity;
        EXPECT_EQ(r.text, c.text) << c.code << " / " << c.capacity;
        EXPECT_EQ(r.length, c.length) << c.code << " / " << c.capacity;
    }
}

TEST(StatusText, ZeroCapacityWritesNothing) {
    // There is no room even for a terminator, so Render's filler check covers the buffer from its
    // first byte. Known and unknown codes are both tried because they are shortened by different
    // rules.
    Rendered known = Render(VEMO_ERR_CRC, 0);
    EXPECT_EQ(known.status, VEMO_ERR_TRUNCATED);
    EXPECT_EQ(known.length, 0);
    Rendered unknown = Render(99, 0);
    EXPECT_EQ(unknown.status, VEMO_ERR_TRUNCATED);
    EXPECT_EQ(unknown.length, 0);
}

TEST(StatusText, NullArgumentsAreParameterErrors) {
    char buffer[8];
    uint16_t length = sizeof buffer;
    EXPECT_EQ(VemoGetZOTAPIErrorString(1, nullptr, &length), VEMO_ERR_PARAMETER);
    EXPECT_EQ(VemoGetZOTAPIErrorString(1, buffer, nullptr), VEMO_ERR_PARAMETER);
    // A refused call leaves the caller's length as it was.
    EXPECT_EQ(length, sizeof buffer);
}

TEST(CopyTextOut, NullBufferIsSilentSuccessButNullLengthIsNot) {
    uint16_t length = 5;
    EXPECT_EQ(CopyTextOut(nullptr, &length, "abc"), VEMO_OK);
    // The null buffer decides first: without one, a missing length is no error.
    EXPECT_EQ(CopyTextOut(nullptr, nullptr, "abc"), VEMO_OK);
    char buffer[8];
    EXPECT_EQ(CopyTextOut(buffer, nullptr, "abc"), VEMO_ERR_PARAMETER);
}

TEST(CopyTextOut, CopiesWholeOrCutsKeepingTheLength) {
    char buffer[8];
    // Exactly enough: three characters and the terminator.
    uint16_t length = 4;
    EXPECT_EQ(CopyTextOut(buffer, &length, "abc"), VEMO_OK);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(length, 4);
    // One byte short, so two characters and the terminator are written, and the length keeps the
    // capacity 3 rather than the 4 bytes needed.
    length = 3;
    EXPECT_EQ(CopyTextOut(buffer, &length, "abc"), VEMO_ERR_TRUNCATED);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(length, 3);
}

TEST(LibraryVersion, Is_2_31_33_AndSkipsNullOutputs) {
    uint16_t major = 0, minor = 0, build = 0;
    EXPECT_EQ(VemoGetZOTAPIVersion(&major, &minor, &build), VEMO_OK);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 31);
    EXPECT_EQ(build, 33);
    // Each output is optional, and leaving out all three still succeeds.
    EXPECT_EQ(VemoGetZOTAPIVersion(nullptr, nullptr, nullptr), VEMO_OK);
}

}  // namespace
