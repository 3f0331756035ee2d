#include "setup/engine/PayloadFiles_win.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "common/Unique.h"
#include "format/PackageScript.h"
#include "format/ValueForms.h"
#include "setup/WideCp1251_win.h"
#include "setup/engine/FolderSecurity_win.h"
#include "setup/engine/InstallContext.h"
#include "setup/engine/InstallFolder.h"
#include "setup/engine/PackageCopy_win.h"
#include "setup/engine/PayloadFiles.h"
#include "setup/engine/Transaction_win.h"

namespace {

constexpr DWORD kBlockSize = 256 * 1024;
// Inside a large file the window still gets its messages this often.
constexpr uint64_t kPumpInterval = 4 * 1024 * 1024;

// The payload is read through the handle the loader kept, from its first byte.
Result<HANDLE> SeekToPayload(const PackageCopy& copy) {
    if (!copy.File) return Fail("Cannot open file " + Narrow(copy.Path));
    LARGE_INTEGER offset{};
    offset.QuadPart = copy.PayloadOffset;
    if (!::SetFilePointerEx(copy.File.Get(), offset, nullptr, FILE_BEGIN)) {
        return Fail("Stream read error");
    }
    return copy.File.Get();
}

Status CopyBytes(HANDLE from, HANDLE to, uint64_t count, std::vector<char>& buffer,
                 InstallContext& context) {
    uint64_t sincePump = 0;
    while (count > 0) {
        const DWORD want = static_cast<DWORD>(std::min<uint64_t>(count, buffer.size()));
        DWORD got = 0;
        if (!::ReadFile(from, buffer.data(), want, &got, nullptr) || got != want) {
            return Fail("Stream read error");
        }
        DWORD written = 0;
        if (!::WriteFile(to, buffer.data(), want, &written, nullptr) || written != want) {
            return Fail("Stream write error");
        }
        count -= want;
        sincePump += want;
        if (sincePump >= kPumpInterval && count > 0) {
            context.PumpMessages();
            sincePump = 0;
        }
    }
    return {};
}

// The attributes are the package's wish; a file system that ignores them is no error. They are
// set through the handle that wrote the file: by name, the file would be opened and closed
// once more, which under Wine costs as much as creating it. As SetFileAttributesW does, NORMAL
// is added, so that 0 clears the attributes rather than leaving them as they are.
void SetAttributes(HANDLE file, DWORD attributes) {
    FILE_BASIC_INFO info{};
    info.FileAttributes = attributes | FILE_ATTRIBUTE_NORMAL;
    ::SetFileInformationByHandle(file, FileBasicInfo, &info, sizeof info);
}

}  // namespace

Result<InstallOutcome> ExtractPayloadFiles(const PackageScript& script, InstallContext& context,
                                           const PackageCopy& packageCopy,
                                           Transaction& transaction) {
    const std::string folder = TakeInstallFolder(context);
    const Result<HANDLE> package = SeekToPayload(packageCopy);
    if (!package) return Fail(package.Error());
    const Result<int32_t> count = ParseInteger(script.Header(Line::FileCount));
    if (!count) return Fail(count.Error());
    const int total = *count > 0 ? *count : 0;

    // Every folder made for the files, the install folder's missing parents included, gets it.
    const Result<UniqueSecurityDescriptor> security = SecurityForNewFolders(folder);
    if (!security) return Fail(security.Error());
    if (Status planned = transaction.PlanPayload(
            folder, std::make_unique<ScriptPayloadNames>(script, static_cast<size_t>(total)),
            security->Get());
        !planned)
        return Fail(planned.Error());
    std::vector<char> buffer(kBlockSize);

    for (int i = 0; i < total; ++i) {
        if (context.CloseConfirmed()) return InstallOutcome::StoppedByUser;
        const Result<PayloadFile> read = PayloadFileAt(script, i);
        if (!read) return Fail(read.Error());
        const PayloadFile& entry = *read;
        const std::string target = folder + entry.FileName;

        // A negative size cannot be satisfied by any payload.
        if (entry.FileSize < 0) return Fail("Stream read error");
        {
            UniqueFile file =
                transaction.CreatePayloadFile(static_cast<uint32_t>(i), WidenCp1251(target));
            if (!file) return Fail("Cannot create file " + target);
            const Status copied = CopyBytes(*package, file.Get(),
                                            static_cast<uint64_t>(entry.FileSize), buffer, context);
            if (!copied) return Fail(copied.Error());
            SetAttributes(file.Get(), static_cast<DWORD>(entry.FileAttributes));
        }

        context.ShowFileWritten(FileNamePart(target), ProgressWidth(i + 1, total), i + 1 == total);
    }
    return context.CloseConfirmed() ? InstallOutcome::StoppedByUser : InstallOutcome::Finished;
}
