// The fault sweep: every kind of system call of the platform layer, and every allocation,
// fails in turn (the 1st, 2nd, ... call of the kind, until the operation runs without reaching
// the fault) while a catalog is opened, created, refreshed, searched, updated and closed,
// while the string service runs and while references are resolved. What must hold after each
// run: the call during which the fault hit returned a failure status, nothing stays
// registered, no working copy is left, and the catalog on disk is the old one or the new one,
// byte for byte (the time stamp of a write-back aside). Leaks show in the sanitizer build.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/file_registry.h"
#include "platform/fault_switch.h"
#include "strings/string_service.h"
#include "testing/allocation_failure.h"
#include "testing/locales.h"
#include "testing/temp_dir.h"
#include "types/type_tree.h"
#include "vemo32r.h"
#include "writer/catalog_writer.h"
#include "writer/format_writer.h"
#include "writer/fpt_writer.h"
#include "writer/language_writer.h"
#include "writer/type_file_writer.h"

namespace {

using namespace vemo_writer;
using namespace vemo_testing;
namespace fs = std::filesystem;

// A fault of the platform layer, or (kind kAllocation) a failed allocation.
constexpr int kAllocation = platform::kFaultKinds;
constexpr uint32_t kMaxCalls = 20000;  // a sweep that reaches this does not end
constexpr uint8_t kDevice[8] = {0x80, 0x00, 0x0C, 0x50, 0x3C, 0x03, 0x04, 0x11};

const char* KindName(int kind) {
    static const char* const names[] = {
        "read", "write",  "seek",   "open",           "close",       "truncate",  "sync",
        "lock", "rename", "remove", "list directory", "file status", "text read", "allocation"};
    return names[kind];
}

// Runs the calls of one operation and notes, for each, whether the armed fault hit during it.
// Nothing here allocates while a run is armed.
class Calls {
  public:
    explicit Calls(int kind) : kind_(kind) {}
    VemoStatus operator()(const char* name, VemoStatus (*call)(void*), void* context);
    template <typename F>
    VemoStatus Run(const char* name, F&& f) {
        return (*this)(
            name, [](void* c) { return (*static_cast<F*>(c))(); }, &f);
    }
    // The call that succeeded although the fault hit during it; null when there is none.
    const char* SucceededThroughFault() const { return succeeded_; }
    // Whether any call failed.
    bool AnyFailed() const { return anyFailed_; }

  private:
    bool Fired() const {
        return kind_ == kAllocation ? !AllocationFailurePending() : platform::FaultsFired() != 0;
    }
    int kind_;
    const char* succeeded_ = nullptr;
    bool anyFailed_ = false;
};

VemoStatus Calls::operator()(const char* name, VemoStatus (*call)(void*), void* context) {
    const bool before = Fired();
    const VemoStatus status = call(context);
    if (!before && Fired() && status == VEMO_OK && succeeded_ == nullptr) succeeded_ = name;
    anyFailed_ = anyFailed_ || status != VEMO_OK;
    return status;
}

class FaultSweep : public ::testing::Test {
  protected:
    void SetUp() override {
        res_ = temp_.Path() + "/res/";
        more_ = temp_.Path() + "/more/";
        fresh_ = temp_.Path() + "/fresh/";
        for (const std::string& dir : {res_, more_, fresh_}) fs::create_directories(dir);
        WriteResources();
        FileInfoHandle catalog = nullptr;
        ASSERT_EQ(VemoOpenCatalog(res_.c_str(), 0, &catalog), VEMO_OK);
        ASSERT_EQ(VemoCloseCatalog(catalog), VEMO_OK);
        catalog_ = CatalogPathIn(res_);
        fresh_catalog_ = CatalogPathIn(fresh_);
        plain_ = ReadFileBytes(catalog_);
        // The same catalog with a second directory added and not yet scanned: stale.
        ASSERT_EQ(VemoOpenCatalog(res_.c_str(), 0, &catalog), VEMO_OK);
        ASSERT_EQ(VemoCatalogAddDir(catalog, more_.c_str()), VEMO_OK);
        ASSERT_EQ(VemoCloseCatalog(catalog), VEMO_OK);
        stale_ = ReadFileBytes(catalog_);
        ASSERT_TRUE(WriteFileBytes(catalog_, plain_));
    }
    void TearDown() override {
        platform::ClearFaults();
        FailAllocation(0);
    }

    void WriteResources() {
        TypeFileContent types;
        types.formatVersion = 3;
        TypeDefinition value(3), holder(3);
        value.Scalar("value", VEMO_TYPE_UNSIGNED_SHORT, Bounds(0, 100));
        holder.Struct("holder", 2)
            .Reference("r", 0, 1, 2)
            .Scalar("n", VEMO_TYPE_UNSIGNED_CHAR, Bounds(1, 9));
        types.nvts = {StoredTypeRecord(value.Data()), StoredTypeRecord(holder.Data())};
        ASSERT_TRUE(WriteFileBytes(res_ + "STANDARD.TYP", TypeFileWriter(types).Build()));
        ASSERT_TRUE(WriteFileBytes(more_ + "OTHER.TYP", TypeFileWriter(types).Build()));
        LanguageFile strings;
        strings.strings = {Text("Lamp"), Text("Brightness"), EmptyString(), Text("last")};
        ASSERT_TRUE(WriteLanguageFile(res_ + "STANDARD.ENU", strings));
        strings.scope = 6;
        std::copy(std::begin(kDevice), std::end(kDevice), strings.programId.begin());
        strings.strings = {Text("Device lamp")};
        ASSERT_TRUE(WriteLanguageFile(res_ + "DEVICE.ENU", strings));
        FptFile profiles;
        FptProfile lamp;
        lamp.key = 20;
        lamp.name = "Lamp";
        profiles.entries = {lamp};
        ASSERT_TRUE(WriteFileBytes(res_ + "STANDARD.FPT", BuildFptImage(profiles).Build()));
        FormatHeaderSpec format;
        std::copy(std::begin(kDevice), std::end(kDevice), format.programTemplate.begin());
        format.scope = 3;
        ASSERT_TRUE(WriteFormatFile(res_ + "DEVICE.FMT", format));
        ASSERT_TRUE(WriteFileBytes(fresh_ + "STANDARD.TYP", TypeFileWriter(types).Build()));
    }

    struct Operation {
        const char* name;
        const Bytes* before;    // the catalog the operation starts from; null: none at all
        const std::string* at;  // the catalog file it works on
        std::function<void(Calls&)> run;
        // A call whose first step, when it fails, is retried another way (the string service
        // opens its catalog for update when the read-only open fails): a fault there may end
        // in success.
        const char* retries = nullptr;
    };

    // Every operation the sweep runs, in order.
    std::vector<Operation> Operations();
    std::vector<Operation> OpenOperations();
    std::vector<Operation> CatalogOperations();
    Operation StringServiceOperation();
    Operation ResolveOperation();
    static void SearchEveryKind(Calls& calls, FileInfoHandle catalog);
    static void ResolveInFile(Calls& calls, FileInfoHandle catalog, const char* path);
    void Sweep(const Operation& operation);
    // Runs the operation with the fault armed at the nth call of the kind; false when the run
    // did not reach the fault.
    bool RunWithFault(const Operation& operation, int kind, uint32_t nth, const Bytes& after);
    void Restore(const Operation& operation);

    TempDir temp_;
    std::string res_, more_, fresh_, catalog_, fresh_catalog_;
    Bytes plain_, stale_;
};

// Equal but for the time stamp of the write-back (and so the header CRC).
bool SameCatalog(Bytes a, Bytes b) {
    for (Bytes* bytes : {&a, &b}) {
        for (size_t at : {778, 779, 780, 781, 782, 783, 784, 792, 793}) {
            if (at < bytes->size()) (*bytes)[at] = 0;
        }
    }
    return a == b;
}

// Opens the catalog of directory, hands it to use and closes it; a failed open ends the run.
// Nothing in a run may allocate: the lambdas are templates, never std::function.
template <typename Use>
void OpenAndClose(Calls& calls, const char* directory, uint32_t readOnly, Use&& use) {
    FileInfoHandle catalog = nullptr;
    if (calls.Run("VemoOpenCatalog",
                  [&] { return VemoOpenCatalog(directory, readOnly, &catalog); }) != VEMO_OK) {
        return;
    }
    use(calls, catalog);
    calls.Run("VemoCloseCatalog", [&] { return VemoCloseCatalog(catalog); });
}

std::vector<FaultSweep::Operation> FaultSweep::Operations() {
    std::vector<Operation> operations = OpenOperations();
    for (Operation& operation : CatalogOperations()) operations.push_back(std::move(operation));
    operations.push_back(StringServiceOperation());
    operations.push_back(ResolveOperation());
    return operations;
}

// Opening a catalog read-only, a stale one for update (which refreshes it), and a new one.
std::vector<FaultSweep::Operation> FaultSweep::OpenOperations() {
    const char* res = res_.c_str();
    const char* fresh = fresh_.c_str();
    return {
        {"open read-only", &plain_, &catalog_,
         [=](Calls& calls) {
             OpenAndClose(calls, res, 1, [](Calls& c, FileInfoHandle catalog) {
                 uint16_t dirs = 0;
                 c.Run("VemoGetCatalogInfo", [&] {
                     return VemoGetCatalogInfo(catalog, nullptr, &dirs, nullptr, nullptr, nullptr,
                                               nullptr);
                 });
             });
         }},
        {"open a stale catalog for update (refresh)", &stale_, &catalog_,
         [=](Calls& calls) { OpenAndClose(calls, res, 0, [](Calls&, FileInfoHandle) {}); }},
        {"create a catalog", nullptr, &fresh_catalog_,
         [=](Calls& calls) { OpenAndClose(calls, fresh, 0, [](Calls&, FileInfoHandle) {}); }},
    };
}

// The calls on an open catalog: a refresh, the searches, and changes to its lists.
std::vector<FaultSweep::Operation> FaultSweep::CatalogOperations() {
    const char* res = res_.c_str();
    const char* more = more_.c_str();
    const std::string other = more_ + "OTHER.TYP";
    return {
        {"refresh", &plain_, &catalog_,
         [=](Calls& calls) {
             OpenAndClose(calls, res, 0, [](Calls& c, FileInfoHandle catalog) {
                 c.Run("VemoCatalogRefresh", [&] { return VemoCatalogRefresh(catalog); });
             });
         }},
        {"search", &plain_, &catalog_,
         [=](Calls& calls) { OpenAndClose(calls, res, 1, SearchEveryKind); }},
        {"update", &plain_, &catalog_,
         [=](Calls& calls) {
             OpenAndClose(calls, res, 0, [&](Calls& c, FileInfoHandle catalog) {
                 c.Run("VemoCatalogAddDir", [&] { return VemoCatalogAddDir(catalog, more); });
                 c.Run("VemoCatalogAddFile",
                       [&] { return VemoCatalogAddFile(catalog, other.c_str()); });
                 c.Run("VemoCatalogRefresh", [&] { return VemoCatalogRefresh(catalog); });
             });
         }},
    };
}

// A search for the device in every file kind, and its dependency code.
void FaultSweep::SearchEveryKind(Calls& calls, FileInfoHandle catalog) {
    for (uint32_t kind = VEMO_FILE_LANGUAGE; kind <= VEMO_FILE_FORMAT; ++kind) {
        char path[300];
        uint16_t length = sizeof path;
        calls.Run("VemoSearchCatalog", [&] {
            return VemoSearchCatalog(catalog, kDevice, VEMO_SCOPE_ANY, kind, VEMO_LOCALE_DEFAULT,
                                     path, &length, nullptr, nullptr);
        });
    }
    uint32_t code = 0;
    calls.Run("VemoCatalogDependencyCode",
              [&] { return VemoCatalogDependencyCode(catalog, kDevice, &code); });
}

// A string service started over the catalog, asked for a string in two scopes, and stopped.
FaultSweep::Operation FaultSweep::StringServiceOperation() {
    const char* res = res_.c_str();
    return {"string service", &plain_, &catalog_,
            [=](Calls& calls) {
                StringServiceHandle service = nullptr;
                if (calls.Run("VemoStartStringService", [&] {
                        return VemoStartStringService(VEMO_LOCALE_DEFAULT, res, &service);
                    }) != VEMO_OK) {
                    return;
                }
                calls.Run("VemoAddStringServiceLocale",
                          [&] { return VemoAddStringServiceLocale(service, kGerman); });
                for (uint32_t scope : {0u, 6u}) {
                    char text[100];
                    uint16_t length = sizeof text;
                    calls.Run("VemoStringServiceRequest", [&] {
                        return VemoStringServiceRequest(service, kDevice, scope, 1, text, &length);
                    });
                }
                calls.Run("VemoStopStringService", [&] { return VemoStopStringService(&service); });
            },
            "VemoStartStringService"};
}

// The references of a type fetched from a file, resolved through the catalog.
FaultSweep::Operation FaultSweep::ResolveOperation() {
    const char* res = res_.c_str();
    const std::string types = res_ + "STANDARD.TYP";
    return {"resolve references", &plain_, &catalog_, [=](Calls& calls) {
                OpenAndClose(calls, res, 1, [&](Calls& c, FileInfoHandle catalog) {
                    ResolveInFile(c, catalog, types.c_str());
                });
            }};
}

// Opens the type file, fetches the type that holds a reference, resolves it and frees it.
void FaultSweep::ResolveInFile(Calls& calls, FileInfoHandle catalog, const char* path) {
    FileInfoHandle file = nullptr;
    if (calls.Run("VemoOpenFile",
                  [&] { return VemoOpenFile(path, VEMO_FILE_TYPE, 0, 1, &file); }) != VEMO_OK) {
        return;
    }
    TypeTreeHandle tree = nullptr;
    if (calls.Run("VemoGetNVT", [&] { return VemoGetNVT(file, 2, &tree); }) == VEMO_OK) {
        uint16_t size = 0;
        calls.Run("VemoResolveAllTypeTreeRefs",
                  [&] { return VemoResolveAllTypeTreeRefs(catalog, kDevice, tree, &size); });
        calls.Run("VemoFreeTypeTree", [&] { return VemoFreeTypeTree(tree); });
    }
    calls.Run("VemoCloseFile", [&] { return VemoCloseFile(file); });
}

void FaultSweep::Restore(const Operation& operation) {
    fs::remove(*operation.at + "$");
    if (operation.before == nullptr) {
        fs::remove(*operation.at);
    } else {
        ASSERT_TRUE(WriteFileBytes(*operation.at, *operation.before));
    }
}

bool FaultSweep::RunWithFault(const Operation& operation, int kind, uint32_t nth,
                              const Bytes& after) {
    Restore(operation);
    Calls calls(kind);
    if (kind == kAllocation) {
        FailAllocation(nth);
    } else {
        platform::ArmFault(static_cast<platform::FaultKind>(kind), nth);
    }
    operation.run(calls);
    const bool fired =
        kind == kAllocation ? !AllocationFailurePending() : platform::FaultsFired() != 0;
    FailAllocation(0);
    platform::ClearFaults();

    const char* succeeded = calls.SucceededThroughFault();
    if (succeeded != nullptr && (operation.retries == nullptr || succeeded != operation.retries)) {
        ADD_FAILURE() << succeeded << " succeeded although the fault hit";
    }
    EXPECT_EQ(FileRegistryHead(), nullptr);
    EXPECT_EQ(TypeTreeRegistryHead(), nullptr);
    EXPECT_EQ(StringServiceRegistryHead(), nullptr);
    const bool exists = fs::exists(*operation.at);
    const Bytes now = exists ? ReadFileBytes(*operation.at) : Bytes();
    const bool old = operation.before == nullptr ? !exists : now == *operation.before;
    if (!calls.AnyFailed()) {
        EXPECT_TRUE(SameCatalog(now, after))
            << "every call succeeded, but the catalog is not the new one";
    } else if (!old) {
        // A call refused its change and the others went ahead: the catalog they wrote is sound.
        FileInfoHandle reopened = nullptr;
        const std::string directory = fs::path(*operation.at).parent_path().string();
        EXPECT_EQ(VemoOpenCatalog(directory.c_str(), 1, &reopened), VEMO_OK)
            << "the catalog is neither the old one nor a sound new one";
        if (reopened != nullptr) VemoCloseCatalog(reopened);
    }
    // A working copy that could not be removed is all a failed removal may leave.
    if (kind != static_cast<int>(platform::FaultKind::Remove)) {
        EXPECT_FALSE(fs::exists(*operation.at + "$")) << "a working copy is left";
    }
    return fired;
}

void FaultSweep::Sweep(const Operation& operation) {
    // The run without faults gives the new catalog.
    Restore(operation);
    Calls clean(kAllocation);
    operation.run(clean);
    const Bytes after = fs::exists(*operation.at) ? ReadFileBytes(*operation.at) : Bytes();
    const ::testing::TestResult& result =
        *::testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int kind = 0; kind <= kAllocation; ++kind) {
        // The first failure of a kind tells what is wrong; the sweep goes on with the next kind.
        const int failures = result.total_part_count();
        uint32_t nth = 1;
        for (; nth < kMaxCalls; ++nth) {
            SCOPED_TRACE(::testing::Message()
                         << operation.name << ": " << KindName(kind) << " fault at call " << nth);
            if (!RunWithFault(operation, kind, nth, after)) break;
            if (result.total_part_count() != failures) break;
        }
        EXPECT_LT(nth, kMaxCalls) << operation.name << ": " << KindName(kind);
    }
}

TEST_F(FaultSweep, EveryFailedSystemCallOrAllocationEndsInAFailureAndKeepsTheCatalog) {
    for (const Operation& operation : Operations()) Sweep(operation);
}

}  // namespace
