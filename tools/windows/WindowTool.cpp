// zelta-window: the top-level windows of a title, as a Windows user sees them.
//
//   zelta-window rect TITLE   prints the screen rectangle of the window's client
//                             area as "x y width height"
//   zelta-window close TITLE  asks the window to close, as its close button does
//   zelta-window uia TITLE    prints the window's UI Automation tree as a screen
//                             reader reads it, one element a line: "name|help
//                             text|value"; on a failure of UI Automation, the step
//                             that failed and its HRESULT, exiting 3; a step that
//                             does not return within 30 s ends it with 4
//
// A window's title matches when it is TITLE, or ends with a space and TITLE.
// Exits 0 when a visible window of that title was found, 1 when none
// was, 2 on a wrong command line.
#include <windows.h>

#include <ole2.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace
{
struct Search
{
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK visit(HWND window, LPARAM parameter)
{
    auto& search = *reinterpret_cast<Search*>(parameter);
    if (!IsWindowVisible(window))
        return TRUE;
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    // The program's name ends its title, after the document's name when one shows.
    const std::wstring shown(text);
    const std::wstring ending = L" " + search.title;
    const bool ends = shown.size() > ending.size() &&
                      shown.compare(shown.size() - ending.size(), ending.size(), ending) == 0;
    if (search.title != shown && !ends)
        return TRUE;
    search.found = window;
    return FALSE;
}

HWND find(const std::wstring& title)
{
    Search search{title};
    EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The step of UI Automation under way; a watchdog ends the tool when one does
// not return (a client of UI Automation may wait for ever on its provider).
const char* volatile current_step = "starting";
constexpr DWORD STEP_LIMIT_MS = 30000;

DWORD WINAPI watchdog(LPVOID)
{
    for (;;)
    {
        const char* step = current_step;
        Sleep(STEP_LIMIT_MS);
        if (step == current_step)
        {
            std::printf("UI Automation failed: %s did not return within %lu s\n", step,
                        (unsigned long)(STEP_LIMIT_MS / 1000));
            std::fflush(stdout);
            ExitProcess(4);
        }
    }
}

int failed(const char* step, HRESULT result)
{
    std::printf("UI Automation failed: %s: HRESULT 0x%08lx\n", step, (unsigned long)result);
    std::fflush(stdout);
    return 3;
}

std::string utf8(BSTR text)
{
    if (text == nullptr)
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out((size_t)(n > 0 ? n - 1 : 0), '\0');
    if (n > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

// The client side of UI Automation's core, as its library exports it: the
// headers of this tool chain do not declare it, so it is declared and looked up
// here.
using Node = void*;
struct Condition
{
    int type; // 0: true
};
struct CacheRequest
{
    Condition* view;
    int scope; // 1: the element alone
    int* properties;
    int property_count;
    int* patterns;
    int pattern_count;
    int mode; // 1: full
};
using NodeFromHandle = HRESULT(WINAPI*)(HWND, Node*);
using GetPropertyValue = HRESULT(WINAPI*)(Node, int, VARIANT*);
using Navigate = HRESULT(WINAPI*)(Node, int, Condition*, CacheRequest*, SAFEARRAY**, BSTR*);
using NodeRelease = BOOL(WINAPI*)(Node);

constexpr int NAME = 30005;      // UIA_NamePropertyId
constexpr int HELP_TEXT = 30013; // UIA_HelpTextPropertyId
constexpr int VALUE = 30045;     // UIA_ValueValuePropertyId
constexpr int NEXT_SIBLING = 1;
constexpr int FIRST_CHILD = 3;

struct Core
{
    GetPropertyValue get = nullptr;
    Navigate navigate = nullptr;
    NodeRelease release = nullptr;

    std::string text(Node node, int property) const
    {
        VARIANT value;
        VariantInit(&value);
        std::string out;
        current_step = "UiaGetPropertyValue";
        if (SUCCEEDED(get(node, property, &value)) && value.vt == VT_BSTR)
            out = utf8(value.bstrVal);
        VariantClear(&value);
        return out;
    }

    // The node one step away, or null; a failure is printed once.
    Node step(Node node, int direction) const
    {
        Condition every{0};
        CacheRequest request{&every, 1, nullptr, 0, nullptr, 0, 1};
        SAFEARRAY* data = nullptr;
        BSTR structure = nullptr;
        current_step =
            direction == FIRST_CHILD ? "UiaNavigate to the first child" : "UiaNavigate to the next sibling";
        const HRESULT result = navigate(node, direction, &every, &request, &data, &structure);
        if (structure != nullptr)
            SysFreeString(structure);
        if (FAILED(result))
        {
            failed("UiaNavigate", result);
            return nullptr;
        }
        if (data == nullptr)
            return nullptr;
        LONG at[2] = {0, 0};
        VARIANT v;
        VariantInit(&v);
        Node next = nullptr;
        if (SUCCEEDED(SafeArrayGetElement(data, at, &v)))
            next = v.vt == VT_I8 ? reinterpret_cast<Node>(v.llVal)
                                 : (v.vt == VT_I4 ? reinterpret_cast<Node>((LONG_PTR)v.lVal) : nullptr);
        SafeArrayDestroy(data);
        return next;
    }

    void print(Node node, int depth, int& count) const
    {
        for (Node child = step(node, FIRST_CHILD); child != nullptr && count < 2000;)
        {
            ++count;
            std::printf("%s|%s|%s\n", text(child, NAME).c_str(), text(child, HELP_TEXT).c_str(),
                        text(child, VALUE).c_str());
            std::fflush(stdout);
            if (depth < 12)
                print(child, depth + 1, count);
            const Node next = step(child, NEXT_SIBLING);
            release(child);
            child = next;
        }
    }
};

template<typename Function>
Function symbol(HMODULE library, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

int print_tree(HWND window)
{
    const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(started))
        return failed("CoInitializeEx", started);
    HMODULE library = LoadLibraryW(L"uiautomationcore.dll");
    if (library == nullptr)
        return failed("LoadLibrary(uiautomationcore.dll)", HRESULT_FROM_WIN32(GetLastError()));
    const auto from_handle = symbol<NodeFromHandle>(library, "UiaNodeFromHandle");
    Core core{symbol<GetPropertyValue>(library, "UiaGetPropertyValue"),
              symbol<Navigate>(library, "UiaNavigate"), symbol<NodeRelease>(library, "UiaNodeRelease")};
    if (from_handle == nullptr || core.get == nullptr || core.navigate == nullptr || core.release == nullptr)
        return failed("GetProcAddress(UiaNodeFromHandle, UiaGetPropertyValue, UiaNavigate, UiaNodeRelease)",
                      E_NOTIMPL);
    Node root = nullptr;
    CreateThread(nullptr, 0, watchdog, nullptr, 0, nullptr);
    current_step = "UiaNodeFromHandle";
    const HRESULT result = from_handle(window, &root);
    if (FAILED(result) || root == nullptr)
        return failed("UiaNodeFromHandle", result);
    std::printf("%s||\n", core.text(root, NAME).c_str());
    // What was read is kept even if a later step never returns.
    std::fflush(stdout);
    int count = 0;
    core.print(root, 0, count);
    core.release(root);
    CoUninitialize();
    return count > 0 ? 0 : failed("UiaNavigate found no element under the window", S_OK);
}
} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
    {
        std::fputs("usage: zelta-window rect|close|uia TITLE\n", stderr);
        return 2;
    }
    const std::wstring command = argv[1];
    const HWND window = find(argv[2]);
    if (command == L"rect")
    {
        if (window == nullptr)
            return 1;
        RECT client{};
        GetClientRect(window, &client);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        std::printf("%ld %ld %ld %ld\n", origin.x, origin.y, client.right - client.left,
                    client.bottom - client.top);
        return 0;
    }
    if (command == L"close")
    {
        if (window == nullptr)
            return 1;
        PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    }
    if (command == L"uia")
        return window == nullptr ? 1 : print_tree(window);
    std::fputs("usage: zelta-window rect|close|uia TITLE\n", stderr);
    return 2;
}
