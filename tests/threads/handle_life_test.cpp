// Handles over their whole life while other threads run: a closed or freed handle of every kind
// stays refused through thousands of reuses, seen from the thread that closed it and from
// another; catalogs refreshed while others search them; string services started and stopped
// over one folder; a fork while a thread is busy in the library.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "testing/temp_dir.h"
#include "testing/tree_walk.h"
#include "tests/threads/thread_fixture.h"

namespace threads_test {
namespace {

using vemo_testing::TempDir;
using vemo_testing::WalkTreeText;

constexpr int kCycles = 10000;

// One kind of handle: how to make one, use it, and end it, and the status a stale one gets.
struct HandleKind {
    const char* name;
    std::function<void*()> open;
    std::function<VemoStatus(void*)> use;
    std::function<VemoStatus(void*)> close;
    VemoStatus refusal;
};

std::vector<HandleKind> EveryKind(const TempDir& dir, FileInfoHandle types) {
    const std::string typePath = dir.File("types.typ");
    const std::string directory = dir.Path();
    return {
        {"type file",
         [=]() -> void* {
             FileInfoHandle file = nullptr;
             VemoOpenFile(typePath.c_str(), VEMO_FILE_TYPE, 0, 0, &file);
             return file;
         },
         [](void* h) { return VemoValidateNVT(static_cast<FileInfoHandle>(h), 1); },
         [](void* h) { return VemoCloseFile(static_cast<FileInfoHandle>(h)); }, VEMO_ERR_HANDLE},
        {"catalog",
         [=]() -> void* {
             FileInfoHandle catalog = nullptr;
             VemoOpenCatalog(directory.c_str(), 1, &catalog);
             return catalog;
         },
         [](void* h) {
             return VemoGetCatalogInfo(static_cast<FileInfoHandle>(h), nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr);
         },
         [](void* h) { return VemoCloseCatalog(static_cast<FileInfoHandle>(h)); }, VEMO_ERR_HANDLE},
        {"type tree",
         [=]() -> void* {
             TypeTreeHandle tree = nullptr;
             VemoGetNVT(types, 1, &tree);
             return tree;
         },
         [](void* h) { return VemoScanTypeTree(static_cast<TypeTreeHandle>(h), nullptr, nullptr); },
         [](void* h) { return VemoFreeTypeTree(static_cast<TypeTreeHandle>(h)); },
         VEMO_ERR_TREE_HANDLE},
        {"string service",
         [=]() -> void* {
             StringServiceHandle service = nullptr;
             VemoStartStringService(VEMO_LOCALE_DEFAULT, directory.c_str(), &service);
             return service;
         },
         [](void* h) {
             char text[64];
             uint16_t length = sizeof text;
             return VemoStringServiceRequest(static_cast<StringServiceHandle>(h), kDevice.data(), 0,
                                             1, text, &length);
         },
         [](void* h) {
             auto service = static_cast<StringServiceHandle>(h);
             return VemoStopStringService(&service);
         },
         VEMO_ERR_STRING_SERVICE},
    };
}

// Opens and closes a handle of the kind kCycles times. After each close the closing thread
// tries the handle it closed and the one before it; a second thread meanwhile tries every
// handle closed so far. Each try must be refused; the faults found, as text.
std::string CycleAndTryStale(const HandleKind& kind) {
    std::vector<void*> closed(kCycles);
    std::atomic<int> closedCount = 0;
    std::atomic<bool> done = false;
    std::string faults;
    std::atomic<int> othersFaults = 0;
    std::jthread other([&] {
        for (int round = 0; !done || round == 0; ++round) {
            const int count = closedCount.load();
            for (int i = round % 7; i < count; i += 7) {
                if (kind.use(closed[i]) != kind.refusal) ++othersFaults;
            }
        }
    });
    for (int cycle = 0; cycle < kCycles && faults.empty(); ++cycle) {
        void* handle = kind.open();
        if (handle == nullptr || kind.use(handle) != VEMO_OK || kind.close(handle) != VEMO_OK) {
            faults = "cycle " + std::to_string(cycle) + ": the handle did not work";
            break;
        }
        closed[cycle] = handle;
        closedCount = cycle + 1;
        if (kind.use(handle) != kind.refusal || kind.close(handle) != kind.refusal ||
            (cycle > 0 && kind.use(closed[cycle - 1]) != kind.refusal)) {
            faults = "cycle " + std::to_string(cycle) + ": a closed handle was accepted";
        }
        if (cycle > 0 && handle == closed[cycle - 1]) {
            faults = "cycle " + std::to_string(cycle) + ": a closed handle's value came back";
        }
    }
    done = true;
    other.join();
    if (othersFaults > 0) faults += " another thread saw a closed handle accepted";
    return faults;
}

TEST(HandleLife, StaleHandlesOfEveryKindAreRefusedThroughReuse) {
    TempDir dir;
    ASSERT_TRUE(WriteTypes(dir.File("types.typ"), "reuse"));
    ASSERT_TRUE(WriteStrings(dir.File("standard.eng"), "reuse"));
    FileInfoHandle catalog = nullptr;  // made once, so that every open finds it fresh
    ASSERT_EQ(VemoOpenCatalog(dir.Path().c_str(), 0, &catalog), VEMO_OK);
    ASSERT_EQ(VemoCloseCatalog(catalog), VEMO_OK);
    FileInfoHandle types = nullptr;
    ASSERT_EQ(VemoOpenFile(dir.File("types.typ").c_str(), VEMO_FILE_TYPE, 0, 0, &types), VEMO_OK);
    for (const HandleKind& kind : EveryKind(dir, types)) {
        EXPECT_EQ(CycleAndTryStale(kind), "") << kind.name;
    }
    EXPECT_EQ(VemoCloseFile(types), VEMO_OK);
}

// Two threads graft two trees into each other at once, each call holding both trees: every
// call must end, with the answer of the serial call.
TEST(HandleLife, GraftsBothWaysAtOnceEnd) {
    TempDir dir;
    ASSERT_TRUE(WriteTypes(dir.File("types.typ"), "graft"));
    FileInfoHandle types = nullptr;
    ASSERT_EQ(VemoOpenFile(dir.File("types.typ").c_str(), VEMO_FILE_TYPE, 0, 0, &types), VEMO_OK);
    TypeTreeHandle trees[2] = {};
    ASSERT_EQ(VemoGetNVT(types, 1, &trees[0]), VEMO_OK);
    ASSERT_EQ(VemoGetNVT(types, 2, &trees[1]), VEMO_OK);
    const VemoStatus serial =
        VemoGraftReference(trees[0], trees[1]);  // no walk stands on a reference
    ASSERT_NE(serial, VEMO_OK);
    std::vector<int> wrong(2);
    RunTogether(2, [&](int t) {
        for (int i = 0; i < kCycles; ++i) {
            if (VemoGraftReference(trees[t], trees[1 - t]) != serial) ++wrong[t];
        }
    });
    EXPECT_EQ(wrong, (std::vector<int>{0, 0}));
    EXPECT_EQ(VemoFreeTypeTree(trees[0]), VEMO_OK);
    EXPECT_EQ(VemoFreeTypeTree(trees[1]), VEMO_OK);
    EXPECT_EQ(VemoCloseFile(types), VEMO_OK);
}

// A directory of type and language files of a device, and its catalog.
void WriteDeviceFiles(const TempDir& dir) {
    ASSERT_TRUE(WriteTypes(dir.File("standard.typ"), "standard"));
    ASSERT_TRUE(WriteTypes(dir.File("model.typ"), "model", 6, kDeviceTemplate));
    ASSERT_TRUE(WriteStrings(dir.File("standard.deu"), "standard", kGerman));
    ASSERT_TRUE(WriteStrings(dir.File("model.deu"), "model", kGerman, 6, kDeviceTemplate));
}

// One thread refreshes a catalog opened for update over and over, the others search it: the
// files do not change, so every search answers as in a serial run.
TEST(HandleLife, CatalogRefreshedWhileSearched) {
    TempDir dir;
    WriteDeviceFiles(dir);
    FileInfoHandle catalog = nullptr;
    ASSERT_EQ(VemoOpenCatalog(dir.Path().c_str(), 0, &catalog), VEMO_OK);
    const std::string serial = CatalogSession(catalog);
    ASSERT_NE(serial.find("/model.typ "), std::string::npos) << serial;

    std::atomic<bool> refreshing = true;
    std::string refreshes;
    std::vector<std::string> seen(kThreads);
    RunTogether(kThreads, [&](int t) {
        if (t == 0) {
            for (int i = 0; i < 30; ++i) Note(refreshes, VemoCatalogRefresh(catalog));
            refreshing = false;
            return;
        }
        do {
            seen[t] = CatalogSession(catalog);
        } while (refreshing && seen[t] == serial);
    });
    std::string everyRefreshSucceeds;
    for (int i = 0; i < 30; ++i) Note(everyRefreshSucceeds, VEMO_OK);
    EXPECT_EQ(refreshes, everyRefreshSucceeds);
    for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[t], serial) << "thread " << t;
    EXPECT_EQ(VemoCloseCatalog(catalog), VEMO_OK);
}

// Every thread starts a service over the same folder, asks it for every string, stops it, and
// again: each answers as the serial run did.
TEST(HandleLife, StringServicesStartedAndStoppedOverOneFolder) {
    TempDir dir;
    WriteDeviceFiles(dir);
    auto session = [&] {
        std::string transcript;
        StringServiceHandle service = nullptr;
        Note(transcript, VemoStartStringService(kGerman, dir.Path().c_str(), &service));
        transcript += StringSession(service);
        Note(transcript, VemoStopStringService(&service));
        return transcript;
    };
    const std::string serial = session();  // also makes the catalog
    ASSERT_NE(serial.find("0: string 2 of model\n"), std::string::npos) << serial;
    std::vector<std::string> seen(kThreads);
    RunTogether(kThreads, [&](int t) {
        for (int round = 0; round < 10; ++round) {
            seen[t] = session();
            if (seen[t] != serial) return;
        }
    });
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(seen[t], serial) << "thread " << t;
}

// What a child process makes of the library: open a file, walk an NVT, close it; 0 when every
// answer is the serial one.
int ChildSession(const std::string& path, const std::string& serial) {
    alarm(10);  // a child that hangs fails instead of stopping the test
    FileInfoHandle file = nullptr;
    TypeTreeHandle tree = nullptr;
    if (VemoOpenFile(path.c_str(), VEMO_FILE_TYPE, 0, 1, &file) != VEMO_OK) return 2;
    if (VemoGetNVT(file, 1, &tree) != VEMO_OK) return 3;
    VemoStatus end = VEMO_OK;
    const bool same = WalkTreeText(tree, &end) == serial && end == VEMO_ERR_NO_MORE_NODES;
    if (VemoFreeTypeTree(tree) != VEMO_OK || VemoCloseFile(file) != VEMO_OK) return 4;
    return same ? 0 : 5;
}

// Forks while a thread keeps opening, walking and closing files and refreshing a catalog; each
// child calls the library at once and must get the serial answers.
TEST(HandleLife, ForkWhileAThreadIsBusyInTheLibrary) {
    TempDir dir;
    WriteDeviceFiles(dir);
    const std::string path = dir.File("model.typ");
    std::string serial;
    {
        FileInfoHandle file = nullptr;
        TypeTreeHandle tree = nullptr;
        ASSERT_EQ(VemoOpenFile(path.c_str(), VEMO_FILE_TYPE, 0, 1, &file), VEMO_OK);
        ASSERT_EQ(VemoGetNVT(file, 1, &tree), VEMO_OK);
        VemoStatus end = VEMO_OK;
        serial = WalkTreeText(tree, &end);
        EXPECT_EQ(VemoFreeTypeTree(tree), VEMO_OK);
        EXPECT_EQ(VemoCloseFile(file), VEMO_OK);
    }
    FileInfoHandle catalog = nullptr;
    ASSERT_EQ(VemoOpenCatalog(dir.Path().c_str(), 0, &catalog), VEMO_OK);
    std::atomic<bool> busy = true;
    std::atomic<int> calls = 0;
    std::jthread worker([&] {
        while (busy) {
            FileSession(path, dir.File("model.deu"));
            VemoCatalogRefresh(catalog);
            ++calls;
        }
    });
    while (calls == 0) std::this_thread::yield();
    for (int fork = 0; fork < 10; ++fork) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) _exit(ChildSession(path, serial));
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << "fork " << fork << ": the child hung or crashed";
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << "fork " << fork;
        }
    }
    busy = false;
    worker.join();
    EXPECT_EQ(VemoCloseCatalog(catalog), VEMO_OK);
}

}  // namespace
}  // namespace threads_test
