// The header statement of format files: layouts, letter case, comments, read boundaries, and
// texts that are not a header.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "catalog/format_header.h"
#include "testing/temp_dir.h"
#include "writer/file_writer.h"
#include "writer/format_writer.h"

namespace {

using vemo_writer::FormatFileText;
using vemo_writer::FormatHeaderSpec;
using vemo_writer::FormatLayout;
using vemo_writer::WriteFormatFile;

using Template = std::array<uint8_t, 8>;

// As text this reads 9a:00:0c:50:fe:03:04:b7. It has hex letters, so letter case matters in the
// texts, and small values that need a leading zero.
constexpr Template kTemplate = {0x9A, 0x00, 0x0C, 0x50, 0xFE, 0x03, 0x04, 0xB7};

class FormatHeaderTest : public ::testing::Test {
  protected:
    // Each call uses the same file name, so a text has to be scanned before the next one is
    // written.
    std::string Write(const std::string& text) {
        std::string path = temp_.File("DEVICE.FMT");
        EXPECT_TRUE(WriteFormatFile(path, text));
        return path;
    }

    vemo_testing::TempDir temp_;
};

// The start values differ from what a successful scan yields in these tests, so an output that was
// not written can be told from one set to 0.
struct ScanOutputs {
    uint16_t major = 0xAAAA;
    uint8_t minor = 0xAA;
    uint8_t scope = 0xAA;
    Template programTemplate = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
};

VemoStatus Scan(const std::string& path, ScanOutputs* out) {
    return ScanFormatHeader(path.c_str(), &out->major, &out->minor, &out->scope,
                            out->programTemplate.data());
}

// Covers 7 scopes, 4 layouts, 2 letter cases and 2 line ends, 112 texts in all. The trace prints
// the text itself, since the loop values are not shown otherwise.
TEST_F(FormatHeaderTest, EveryScopeInEveryLayoutYieldsTemplateAndScope) {
    const FormatLayout layouts[] = {FormatLayout::OneLine, FormatLayout::TokenPerLine,
                                    FormatLayout::Commented, FormatLayout::Compact};
    for (uint8_t scope = 0; scope <= 6; ++scope) {
        for (FormatLayout layout : layouts) {
            for (bool upperCase : {false, true}) {
                for (bool crLineEnds : {false, true}) {
                    FormatHeaderSpec described{.programTemplate = kTemplate,
                                               .scope = scope,
                                               .layout = layout,
                                               .upperCase = upperCase,
                                               .crLineEnds = crLineEnds};
                    std::string text = FormatFileText(described);
                    SCOPED_TRACE(text);
                    ScanOutputs out;
                    ASSERT_EQ(Scan(Write(text), &out), VEMO_OK);
                    EXPECT_EQ(out.scope, scope);
                    EXPECT_EQ(out.programTemplate, kTemplate);
                    // The header text carries no version, and the scan reports 0 for both parts
                    // instead of leaving the start values.
                    EXPECT_EQ(out.major, 0);
                    EXPECT_EQ(out.minor, 0);
                }
            }
        }
    }
}

TEST_F(FormatHeaderTest, MixedCaseKeywordsAndHexDigits) {
    // Manufacturer, device class and sub-class together select scope 5. Keywords and hex digits
    // may mix cases even within one word.
    std::string text =
        "Set PROGRAM_ID 9a:00:0C:50:fE:03:04:b7 ;\n"
        "SET Selector Manufacturer AND device_CLASS And SUB_class;\n";
    ScanOutputs out;
    ASSERT_EQ(Scan(Write(text), &out), VEMO_OK);
    EXPECT_EQ(out.scope, 5);
    EXPECT_EQ(out.programTemplate, kTemplate);
}

TEST_F(FormatHeaderTest, StatementsSplitAtAnyTokenBoundaryWithTabs) {
    // Blanks, tabs and line ends may stand around colons and semicolons, and none is needed
    // between ";" and "set". The two digits of a byte stay together, as does each keyword.
    std::string text =
        "\t set\n\n program_id\t9a\n:\n00 :0c:\t50\n:fe:03:04:b7\n;set\n"
        "selector\n  device_class and\nsub_class\n;";
    ScanOutputs out;
    ASSERT_EQ(Scan(Write(text), &out), VEMO_OK);
    EXPECT_EQ(out.scope, 2);
    EXPECT_EQ(out.programTemplate, kTemplate);
}

TEST_F(FormatHeaderTest, WhateverFollowsTheClosingSemicolonIsNotRead) {
    std::string text = "set program_id 00:00:00:00:00:00:00:00; set selector standard;";
    // The scan stops at the second semicolon, so a further selector, control characters or an
    // overlong word cannot change the result or fail it.
    const std::string trailers[] = {"", " set selector model;", "\n\x01\x02 garbage ::;;",
                                    std::string(1000, 'x')};
    for (const std::string& trailer : trailers) {
        ScanOutputs out;
        EXPECT_EQ(Scan(Write(text + trailer), &out), VEMO_OK);
        EXPECT_EQ(out.scope, 0);
        // An all-zero template is a real result here, because the outputs start at 0xEE.
        EXPECT_EQ(out.programTemplate, Template{});
    }
}

TEST_F(FormatHeaderTest, TextsThatAreNoHeaderFailAndLeaveTheOutputsAlone) {
    const std::string goodSelector = "set selector manufacturer;\n";
    const std::string goodTemplate = "set program_id 9a:00:0c:50:fe:03:04:b7;\n";
    // Each malformed header departs from the good pair in one respect. The order is fixed, with
    // the template before the selector, and sub_class is accepted only after device_class. A "!"
    // or a carriage return ends the word it stands in, so "se!t" does not read as "set".
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty file", ""},
        {"only comments", "! comment\n!\n   \n"},
        {"single-digit byte", "set program_id 9a:0:0c:50:fe:03:04:b7;\n" + goodSelector},
        {"three-digit byte", "set program_id 9a:000:0c:50:fe:03:04:b7;\n" + goodSelector},
        {"prefixed byte", "set program_id 0x9a:00:0c:50:fe:03:04:b7;\n" + goodSelector},
        {"non-hex byte", "set program_id 9g:00:0c:50:fe:03:04:b7;\n" + goodSelector},
        {"seven bytes", "set program_id 9a:00:0c:50:fe:03:04;\n" + goodSelector},
        {"nine bytes", "set program_id 9a:00:0c:50:fe:03:04:b7:01;\n" + goodSelector},
        {"comma separators", "set program_id 9a,00,0c,50,fe,03,04,b7;\n" + goodSelector},
        {"selector first", goodSelector + goodTemplate},
        {"ends after template", goodTemplate},
        {"ends inside selector", goodTemplate + "set selector manufacturer and"},
        {"no closing semicolon", goodTemplate + "set selector standard\n"},
        {"text before header", "format file\n" + goodTemplate + goodSelector},
        {"keyword with suffix", "sets program_id 9a:00:0c:50:fe:03:04:b7;\n" + goodSelector},
        {"sub_class after manufacturer", goodTemplate + "set selector manufacturer and sub_class;"},
        {"model after device_class",
         goodTemplate + "set selector manufacturer and device_class and model;"},
        {"and after standard", goodTemplate + "set selector standard and model;"},
        {"unknown selector", goodTemplate + "set selector everything;"},
        {"comment inside a word", "se!t program_id 9a:00:0c:50:fe:03:04:b7;\n" + goodSelector},
        {"carriage return inside a word",
         "se\rt program_id 9a:00:0c:50:fe:03:04:b7;\n" + goodSelector},
        {"a word of a thousand characters", std::string(1000, 's') + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScanOutputs out;
        EXPECT_EQ(Scan(Write(c.text), &out), VEMO_ERR_NOT_FMT_FILE);
        // A fresh set of start values serves as the reference for outputs that a failed scan must
        // not write.
        ScanOutputs untouched;
        EXPECT_EQ(out.major, untouched.major);
        EXPECT_EQ(out.minor, untouched.minor);
        EXPECT_EQ(out.scope, untouched.scope);
    }
}

// Lines are read 255 characters at a time and no token spans two reads.
TEST_F(FormatHeaderTest, LongLinesArriveInReadsOf255Characters) {
    std::string header = "set program_id 9a:00:0c:50:fe:03:04:b7; set selector device_class;\n";
    ScanOutputs out;
    // Blanks before the header fill the first read; the header starts the second.
    EXPECT_EQ(Scan(Write(std::string(255, ' ') + header), &out), VEMO_OK);
    EXPECT_EQ(out.scope, 1);
    // "program_id" cut by the end of the first read is two words.
    EXPECT_EQ(Scan(Write(std::string(248, ' ') + header), &out), VEMO_ERR_NOT_FMT_FILE);
    // A comment ends with its read: the rest of an overlong comment line is text.
    EXPECT_EQ(Scan(Write("!" + std::string(254, '-') + header), &out), VEMO_OK);
    // Of the 301 characters the first read takes 255 as comment. The other 46 dashes arrive as
    // text before the header, which makes the scan fail.
    EXPECT_EQ(Scan(Write("!" + std::string(300, '-') + "\n" + header), &out),
              VEMO_ERR_NOT_FMT_FILE);
}

// A missing file, a null path and a directory all give the same status as a malformed text. Each
// output pointer may be null, and the scan of a good file still succeeds.
TEST_F(FormatHeaderTest, MissingFileAndNullOutputs) {
    ScanOutputs out;
    EXPECT_EQ(Scan(temp_.File("ABSENT.FMT"), &out), VEMO_ERR_NOT_FMT_FILE);
    EXPECT_EQ(ScanFormatHeader(nullptr, nullptr, nullptr, nullptr, nullptr), VEMO_ERR_NOT_FMT_FILE);
    EXPECT_EQ(ScanFormatHeader(temp_.Path().c_str(), nullptr, nullptr, nullptr, nullptr),
              VEMO_ERR_NOT_FMT_FILE);
    std::string path = Write(FormatFileText({.scope = 6}));
    EXPECT_EQ(ScanFormatHeader(path.c_str(), nullptr, nullptr, nullptr, nullptr), VEMO_OK);
}

TEST_F(FormatHeaderTest, PathWithBackslashesResolves) {
    std::string path = Write(FormatFileText({.scope = 3}));
    std::string windowsStyle = path;
    // Every separator is replaced, including the leading one. On a POSIX system a backslash is an
    // ordinary name character, so the file is found only if the scan converts the path.
    for (char& c : windowsStyle) {
        if (c == '/') c = '\\';
    }
    ScanOutputs out;
    ASSERT_EQ(Scan(windowsStyle, &out), VEMO_OK);
    EXPECT_EQ(out.scope, 3);
}

}  // namespace
