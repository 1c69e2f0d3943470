// zelta-window: the top-level windows of a title, as a Windows user sees them.
//
//   zelta-window rect TITLE   prints the screen rectangle of the window's client
//                             area as "x y width height"
//   zelta-window close TITLE  asks the window to close, as its close button does
//
// Exits 0 when a visible window of exactly that title was found, 1 when none
// was, 2 on a wrong command line.
#include <windows.h>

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
    if (search.title != text)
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
} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
    {
        std::fputs("usage: zelta-window rect|close TITLE\n", stderr);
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
    std::fputs("usage: zelta-window rect|close TITLE\n", stderr);
    return 2;
}
