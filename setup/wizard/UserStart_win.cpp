#include "setup/wizard/UserStart_win.h"

// After windows.h, which they need.
#include <exdisp.h>
#include <servprov.h>
#include <shellapi.h>
#include <shlobj.h>
// The macro would rename IShellDispatch2's method; ShellExecuteW is called by its own name.
#undef ShellExecute

#include "setup/WideCp1251_win.h"

namespace {

bool IsElevated(HANDLE process) {
    UniqueHandle token;
    if (!::OpenProcessToken(process, TOKEN_QUERY, token.Put())) return false;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    return ::GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof elevation,
                                 &size) &&
           elevation.TokenIsElevated;
}

// A shell whose token cannot be read is taken for the signed-in user's: the start goes
// through it rather than run elevated.
bool IsWindowsProcessElevated(HWND window) {
    DWORD processId = 0;
    if (!::GetWindowThreadProcessId(window, &processId)) return false;
    const UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    return process && IsElevated(process.Get());
}

// The desktop shell's Shell.Application object and the window it shows the desktop in. It is
// reached through the desktop's own view: one created here would run its calls in setup.
ComPtr<IShellDispatch2> ReachDesktopShell(HWND& window) {
    ComPtr<IShellWindows> windows;
    if (FAILED(::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER,
                                  IID_IShellWindows, windows.PutVoid()))) {
        return {};
    }
    VARIANT desktop;
    ::VariantInit(&desktop);
    desktop.vt = VT_I4;
    desktop.lVal = CSIDL_DESKTOP;
    VARIANT noRoot;
    ::VariantInit(&noRoot);
    long windowValue = 0;
    ComPtr<IDispatch> found;
    if (windows->FindWindowSW(&desktop, &noRoot, SWC_DESKTOP, &windowValue, SWFO_NEEDDISPATCH,
                              found.Put()) != S_OK ||
        !found) {
        return {};
    }
    ComPtr<IServiceProvider> provider;
    ComPtr<IShellBrowser> browser;
    ComPtr<IShellView> view;
    ComPtr<IDispatch> background;
    ComPtr<IShellFolderViewDual> folderView;
    ComPtr<IDispatch> application;
    ComPtr<IShellDispatch2> shell;
    if (FAILED(found->QueryInterface(IID_IServiceProvider, provider.PutVoid())) ||
        FAILED(
            provider->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.PutVoid())) ||
        FAILED(browser->QueryActiveShellView(view.Put())) || !view ||
        FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.PutVoid())) ||
        FAILED(background->QueryInterface(IID_IShellFolderViewDual, folderView.PutVoid())) ||
        FAILED(folderView->get_Application(application.Put())) || !application ||
        FAILED(application->QueryInterface(IID_IShellDispatch2, shell.PutVoid()))) {
        return {};
    }
    // A macro on 32-bit targets, hence no "::".
    window = static_cast<HWND>(LongToHandle(windowValue));
    return shell;
}

// A variant that lends the text it holds; the caller keeps it alive.
VARIANT TextVariant(BSTR text) {
    VARIANT variant;
    ::VariantInit(&variant);
    variant.vt = VT_BSTR;
    variant.bstrVal = text;
    return variant;
}

std::wstring FullPathIfExists(const std::wstring& path) {
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return path;
    const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return path;
    full.resize(length);
    return full;
}

UniqueBstr Bstr(const std::wstring& text) {
    return UniqueBstr(::SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
}

}  // namespace

bool SystemStarter::IsSetupElevated() {
    return IsElevated(::GetCurrentProcess());
}

DesktopShell SystemStarter::FindDesktopShell() {
    HWND window = nullptr;
    shell_ = ReachDesktopShell(window);
    if (!shell_) return DesktopShell::None;
    return IsWindowsProcessElevated(window) ? DesktopShell::Elevated : DesktopShell::NotElevated;
}

bool SystemStarter::OpenThroughShell(const std::string& file, const std::string& parameters) {
    if (!shell_) return false;
    const UniqueBstr fileText = Bstr(FullPathIfExists(WidenCp1251(file)));
    const UniqueBstr parameterText = Bstr(WidenCp1251(parameters));
    const UniqueBstr noFolder = Bstr(L"");
    const UniqueBstr open = Bstr(L"open");
    if (!fileText || !parameterText || !noFolder || !open) return false;
    VARIANT show;
    ::VariantInit(&show);
    show.vt = VT_I4;
    show.lVal = SW_SHOWNORMAL;
    // Fails only when the shell could not be asked; a missing program or document is reported by
    // the shell itself, and is not the installer's error.
    return SUCCEEDED(shell_->ShellExecute(fileText.Get(), TextVariant(parameterText.Get()),
                                          TextVariant(noFolder.Get()), TextVariant(open.Get()),
                                          show));
}

void SystemStarter::StartHere(const StartRequest& request) {
    if (request.How == StartRequest::Kind::Open) {
        const std::wstring parameters = WidenCp1251(request.Parameters);
        // The result is not checked, as above.
        ::ShellExecuteW(nullptr, L"open", WidenCp1251(request.Target).c_str(),
                        parameters.empty() ? nullptr : parameters.c_str(), nullptr, SW_SHOWNORMAL);
        return;
    }
    std::wstring commandLine = WidenCp1251(request.Target);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                         &startup, &process)) {
        const UniqueHandle processHandle(process.hProcess);
        const UniqueHandle threadHandle(process.hThread);
    }
}

void StartAsSignedInUser(const StartRequest& request) {
    // Usually done when setup starts; harmless when it was.
    const ScopedCoInit com;
    SystemStarter starter;
    StartAsSignedInUser(starter, request);
}
