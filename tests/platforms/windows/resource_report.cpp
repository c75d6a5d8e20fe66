// The test's reader of a program's resources as Windows reads them: its manifest's DPI settings and its icons.
//
//   resource_report.exe [--icons] PROGRAM.exe
//
// Prints, one a line: "dpiAware VALUE" and "dpiAwareness VALUE", read from the
// program's manifest through an activation context made of it (as Windows
// does when it starts the program: a manifest it cannot read stops the
// program there, and so fails here), unless --icons asks for the icons
// alone (an installer's programs); "icons N", the icons Explorer's shell
// finds in the file; and for each image of the first icon group "icon WxH
// BITS bits BYTES bytes CHECKSUM", after Windows made an icon of it (an image
// it cannot read fails). Status 1 when something is missing or unreadable.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdint>
#include <cstring>

namespace {

int failed(const char *what) {
    fprintf(stderr, "resource_report: %s (error %lu)\n", what, GetLastError());
    return 1;
}

bool missing(const char *what) {
    failed(what);
    return false;
}

typedef BOOL(WINAPI *QuerySettings)(DWORD, HANDLE, const wchar_t *, const wchar_t *, wchar_t *, SIZE_T, SIZE_T *);

// One setting of the manifest's windowsSettings, or false when it has none.
bool manifestSetting(QuerySettings query, HANDLE context, const wchar_t *space, const wchar_t *name, char *value,
                     int size) {
    wchar_t text[256];
    SIZE_T length = 0;
    if (!query(0, context, space, name, text, 256, &length) || length == 0) return false;
    return WideCharToMultiByte(CP_UTF8, 0, text, -1, value, size, nullptr, nullptr) > 0;
}

#pragma pack(push, 2)
struct GroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bits;
    DWORD bytes;
    WORD id;
};
struct GroupHeader {
    WORD reserved, type, count;
};
#pragma pack(pop)

BOOL CALLBACK firstName(HMODULE, LPCSTR, LPSTR name, LONG_PTR found) {
    *reinterpret_cast<LPSTR *>(found) = name;
    return FALSE;
}

uint32_t checksum(const BYTE *data, DWORD size) {
    uint32_t hash = 2166136261u; // FNV-1a
    for (DWORD i = 0; i < size; i++) hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

// The manifest's DPI settings, printed; false (said) when it has none.
bool reportManifest(const char *program) {
    // Looked up: mingw-w64's import library names only the worker behind it.
    QuerySettings query = reinterpret_cast<QuerySettings>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "QueryActCtxSettingsW")));
    if (query == nullptr) return missing("no QueryActCtxSettingsW");
    ACTCTXA actctx = {};
    actctx.cbSize = sizeof actctx;
    actctx.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    actctx.lpSource = program;
    actctx.lpResourceName = MAKEINTRESOURCEA(1);
    HANDLE context = CreateActCtxA(&actctx);
    if (context == INVALID_HANDLE_VALUE) return missing("the manifest makes no activation context");
    char value[256];
    if (!manifestSetting(query, context, L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware", value,
                         sizeof value))
        return missing("no dpiAware in the manifest");
    printf("dpiAware %s\n", value);
    if (!manifestSetting(query, context, L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness",
                         value, sizeof value))
        return missing("no dpiAwareness in the manifest");
    printf("dpiAwareness %s\n", value);
    ReleaseActCtx(context);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    const bool iconsAlone = argc == 3 && strcmp(argv[1], "--icons") == 0;
    if (argc != 2 && !iconsAlone) {
        fputs("usage: resource_report.exe [--icons] PROGRAM.exe\n", stderr);
        return 2;
    }
    const char *program = argv[argc - 1];
    if (!iconsAlone && !reportManifest(program)) return 1;

    printf("icons %u\n", ExtractIconExA(program, -1, nullptr, nullptr, 0));

    HMODULE module = LoadLibraryExA(program, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) return failed("cannot load the program's resources");
    LPSTR group = nullptr;
    EnumResourceNamesA(module, MAKEINTRESOURCEA(14), firstName, reinterpret_cast<LONG_PTR>(&group));
    if (group == nullptr) return failed("no icon group");
    HRSRC found = FindResourceA(module, group, MAKEINTRESOURCEA(14));
    const BYTE *data = found ? static_cast<const BYTE *>(LockResource(LoadResource(module, found))) : nullptr;
    if (data == nullptr) return failed("the icon group cannot be read");
    const GroupHeader *header = reinterpret_cast<const GroupHeader *>(data);
    const GroupEntry *entries = reinterpret_cast<const GroupEntry *>(data + sizeof(GroupHeader));
    for (WORD i = 0; i < header->count; i++) {
        const GroupEntry &entry = entries[i];
        HRSRC image = FindResourceA(module, MAKEINTRESOURCEA(entry.id), MAKEINTRESOURCEA(3));
        DWORD size = image ? SizeofResource(module, image) : 0;
        BYTE *bytes = image ? static_cast<BYTE *>(LockResource(LoadResource(module, image))) : nullptr;
        if (bytes == nullptr || size != entry.bytes) return failed("an icon image is missing or of another size");
        int width = entry.width == 0 ? 256 : entry.width;
        int height = entry.height == 0 ? 256 : entry.height;
        HICON icon = CreateIconFromResourceEx(bytes, size, TRUE, 0x00030000, width, height, LR_DEFAULTCOLOR);
        if (icon == nullptr) return failed("Windows makes no icon of an image");
        DestroyIcon(icon);
        printf("icon %dx%d %u bits %lu bytes %08x\n", width, height, entry.bits, size, checksum(bytes, size));
    }
    return fflush(stdout) == 0 ? 0 : 1;
}
