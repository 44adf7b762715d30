// Eight threads calling the library at once: each on its own files and trees, all on one
// read-only catalog, all on one string service, and users of handles that another thread
// closes meanwhile. Every call must give what the same calls give in a serial run; under
// ThreadSanitizer the runs must also be free of races.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/file_registry.h"
#include "testing/temp_dir.h"
#include "testing/tree_walk.h"
#include "tests/threads/thread_fixture.h"

namespace threads_test {
namespace {

using vemo_testing::TempDir;
using vemo_testing::WalkTreeText;

constexpr int kRounds = 20;

// Runs session on every thread kRounds times; each thread's transcripts must all equal the
// serial one given for it.
template <typename Session>
void ExpectSerialAnswers(const std::vector<std::string>& serial, Session session) {
    std::vector<std::string> seen(kThreads);
    RunTogether(kThreads, [&](int t) {
        for (int round = 0; round < kRounds; ++round) {
            seen[t] = session(t);
            if (seen[t] != serial[t]) return;
        }
    });
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(seen[t], serial[t]) << "thread " << t;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(ThreadTest, EachThreadItsOwnFilesAndTrees) {
    TempDir dir;
    std::vector<std::string> serial;
    auto typePath = [&](int t) { return dir.File("types" + std::to_string(t) + ".typ"); };
    auto stringPath = [&](int t) { return dir.File("strings" + std::to_string(t) + ".eng"); };
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_TRUE(WriteTypes(typePath(t), std::to_string(t)));
        ASSERT_TRUE(WriteStrings(stringPath(t), std::to_string(t)));
        serial.push_back(FileSession(typePath(t), stringPath(t)));
    }
    // Every tree walked to its end, and the thread's own names and texts in the answers.
    EXPECT_EQ(Count(serial[5], "\n25: "), kNvtCount) << serial[5];
    EXPECT_EQ(Count(serial[5], " b[2]\n"), 1u) << serial[5];
    EXPECT_EQ(Count(serial[5], "SNVTpair5\n"), 1u) << serial[5];
    EXPECT_EQ(Count(serial[5], "0: string 4 of 5\n"), 1u) << serial[5];

    ExpectSerialAnswers(serial, [&](int t) { return FileSession(typePath(t), stringPath(t)); });
}

TEST(ThreadTest, OneReadOnlyCatalogSearchedByAll) {
    TempDir dir;
    ASSERT_TRUE(WriteTypes(dir.File("standard.typ"), "standard"));
    ASSERT_TRUE(WriteTypes(dir.File("maker.typ"), "maker", 3, kDeviceTemplate));
    ASSERT_TRUE(WriteTypes(dir.File("model.typ"), "model", 6, kDeviceTemplate));
    ASSERT_TRUE(WriteStrings(dir.File("standard.deu"), "standard", kGerman));
    ASSERT_TRUE(WriteStrings(dir.File("model.deu"), "model", kGerman, 6, kDeviceTemplate));
    FileInfoHandle catalog = nullptr;
    ASSERT_EQ(VemoOpenCatalog(dir.Path().c_str(), 0, &catalog), VEMO_OK);  // creates it
    ASSERT_EQ(VemoCloseCatalog(catalog), VEMO_OK);
    ASSERT_EQ(VemoOpenCatalog(dir.Path().c_str(), 1, &catalog), VEMO_OK);

    const std::vector<std::string> serial(kThreads, CatalogSession(catalog));
    for (const char* found : {"/standard.typ ", "/maker.typ ", "/model.typ ", "/model.deu "}) {
        EXPECT_GT(Count(serial[0], found), 0u) << found << " in\n" << serial[0];
    }
    EXPECT_GT(Count(serial[0], "\n4: "), 0u) << serial[0];  // and searches that find nothing
    EXPECT_EQ(Count(serial[0], "\n0: 90"), 3u) << serial[0];

    ExpectSerialAnswers(serial, [&](int) { return CatalogSession(catalog); });
    EXPECT_EQ(VemoCloseCatalog(catalog), VEMO_OK);
}

// A resource directory for string services: standard texts and a device's own texts.
void WriteServiceTexts(const TempDir& dir) {
    ASSERT_TRUE(WriteStrings(dir.File("standard.eng"), "standard"));
    ASSERT_TRUE(WriteStrings(dir.File("device.deu"), "device", kGerman, 6, kDeviceTemplate));
}

TEST(ThreadTest, OneStringServiceSharedByAll) {
    TempDir dir;
    WriteServiceTexts(dir);
    StringServiceHandle service = nullptr;
    ASSERT_EQ(VemoStartStringService(kGerman, dir.Path().c_str(), &service), VEMO_OK);

    const std::vector<std::string> serial(kThreads, StringSession(service));
    EXPECT_EQ(Count(serial[0], "0: string 2 of device\n"), 1u) << serial[0];
    EXPECT_EQ(Count(serial[0], "0: string 2 of standard\n"), 2u) << serial[0];
    EXPECT_EQ(Count(serial[0], "4: Message string is unavailable\n"), 8u) << serial[0];

    ExpectSerialAnswers(serial, [&](int) { return StringSession(service); });
    EXPECT_EQ(VemoStopStringService(&service), VEMO_OK);
}

// The handles of one user thread, and what each gives while it is still open.
struct UserHandles {
    FileInfoHandle types = nullptr;
    FileInfoHandle strings = nullptr;
    TypeTreeHandle tree = nullptr;
    StringServiceHandle service = nullptr;
    std::string text;
    std::string nodes;
    std::string request;
};

// Which of a user's handles it has seen refused; once refused, a handle stays refused.
struct Refused {
    bool types = false;
    bool strings = false;
    bool tree = false;
    bool service = false;
    bool All() const { return types && strings && tree && service; }
};

std::string ReadText(FileInfoHandle strings, VemoStatus* status) {
    char text[100] = {};
    uint16_t length = sizeof text;
    *status = VemoGetResourceString(strings, 1, text, &length);
    return text;
}

std::string Request(StringServiceHandle service, VemoStatus* status) {
    char text[100] = {};
    uint16_t length = sizeof text;
    *status = VemoStringServiceRequest(service, kDevice.data(), 6, 2, text, &length);
    return text;
}

// One status check: a handle still open must answer as it did serially; the first refusal, with
// the refusal status, marks it closed, after which every answer is that refusal.
bool Answered(bool* refused, VemoStatus status, VemoStatus refusal, bool sameAnswer) {
    if (status == refusal) return *refused = true;
    return !*refused && status == VEMO_OK && sameAnswer;
}

// One round of calls on every handle of a user; false at the first answer a serial run would
// not give.
bool UseHandles(const UserHandles& user, Refused* refused) {
    VemoStatus status = VemoValidateNVT(user.types, 1);
    if (!Answered(&refused->types, status, VEMO_ERR_HANDLE, true)) return false;
    const std::string text = ReadText(user.strings, &status);
    if (!Answered(&refused->strings, status, VEMO_ERR_HANDLE, text == user.text)) return false;
    const std::string request = Request(user.service, &status);
    if (!Answered(&refused->service, status, VEMO_ERR_STRING_SERVICE, request == user.request)) {
        return false;
    }
    // A walk may be cut short by the free: what it delivered so far must be right.
    const std::string nodes = WalkTreeText(user.tree, &status);
    if (status == VEMO_ERR_TREE_HANDLE) {
        const bool right = nodes.empty() || (!refused->tree && user.nodes.starts_with(nodes));
        refused->tree = true;
        return right;
    }
    return !refused->tree && status == VEMO_ERR_NO_MORE_NODES && nodes == user.nodes;
}

// Opens a user's handles, and notes what each gives.
void OpenHandles(const TempDir& dir, UserHandles* user) {
    ASSERT_EQ(VemoOpenFile(dir.File("types.typ").c_str(), VEMO_FILE_TYPE, 0, 1, &user->types),
              VEMO_OK);
    ASSERT_EQ(
        VemoOpenFile(dir.File("standard.eng").c_str(), VEMO_FILE_LANGUAGE, 0, 1, &user->strings),
        VEMO_OK);
    ASSERT_EQ(VemoGetNVT(user->types, 1, &user->tree), VEMO_OK);
    ASSERT_EQ(VemoStartStringService(kGerman, dir.Path().c_str(), &user->service), VEMO_OK);
    VemoStatus status = VEMO_OK;
    user->text = ReadText(user->strings, &status);
    ASSERT_EQ(status, VEMO_OK);
    user->request = Request(user->service, &status);  // the service now holds the file open
    ASSERT_EQ(status, VEMO_OK);
    user->nodes = WalkTreeText(user->tree, &status);
    ASSERT_EQ(status, VEMO_ERR_NO_MORE_NODES);
}

// Closes every user's handles, one at a time, giving the users time to call in between.
std::string CloseHandles(std::vector<UserHandles>& users) {
    std::string transcript;
    for (UserHandles& user : users) {
        StringServiceHandle service = user.service;
        for (VemoStatus status : {VemoCloseFile(user.types), VemoFreeTypeTree(user.tree),
                                  VemoCloseFile(user.strings), VemoStopStringService(&service)}) {
            Note(transcript, status);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    return transcript;
}

TEST(ThreadTest, HandlesClosedWhileOthersUseThem) {
    TempDir dir;
    ASSERT_TRUE(WriteTypes(dir.File("types.typ"), "shared"));
    WriteServiceTexts(dir);
    std::vector<UserHandles> users(kThreads - 1);
    for (UserHandles& user : users) OpenHandles(dir, &user);
    ASSERT_FALSE(HasFatalFailure());

    std::atomic<bool> allClosed = false;
    std::string closes;
    std::vector<std::string> faults(users.size());
    RunTogether(kThreads, [&](int t) {
        if (t == kThreads - 1) {
            closes = CloseHandles(users);
            allClosed = true;
            return;
        }
        Refused refused;
        for (bool last = false; !last;) {
            last = allClosed;  // then this round finds every handle closed
            if (!UseHandles(users[t], &refused) || (last && !refused.All())) {
                faults[t] = "an answer no serial run gives";
                return;
            }
        }
    });
    std::string everyCloseSucceeds;
    for (size_t i = 0; i < 4 * users.size(); ++i) Note(everyCloseSucceeds, VEMO_OK);
    EXPECT_EQ(closes, everyCloseSucceeds);
    for (size_t t = 0; t < users.size(); ++t) EXPECT_EQ(faults[t], "") << "thread " << t;
    EXPECT_EQ(FileRegistryHead(), nullptr);  // every file closed exactly once
}

}  // namespace
}  // namespace threads_test
