// The subset of the Win32 API that the program uses, for builds on systems
// without Win32. Names, values and signatures are Win32's (64-bit ABI: pointer-
// sized WPARAM, LPARAM and LRESULT; 32-bit LONG and DWORD); the functions are
// implemented by our window layer in platform/core.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Calling conventions: one convention only on this ABI.
#define WINAPI
#define CALLBACK

#ifndef FALSE
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif

// ---------------------------------------------------------------- base types
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
// Built on int, because long has 64 bits on 64-bit Linux and macOS and would change the structure
// layouts below.
typedef unsigned int DWORD;  // 32 bits, as on Win32
typedef int LONG;            // 32 bits, as on Win32
typedef unsigned int UINT;
typedef WORD ATOM;
// Red sits in the lowest byte, then green, then blue: 0x00BBGGRR, the reverse of the usual web
// notation.
typedef DWORD COLORREF;

// These integers are as wide as a pointer, so a pointer cast to one and back loses nothing. A cast
// to LONG or DWORD would cut off its upper half.
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;

typedef UINT_PTR WPARAM;
// Signed, unlike WPARAM, so shifting it right may bring in copies of the sign bit. HIWORD converts
// to unsigned first and masks the result.
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

typedef void* LPVOID;
typedef DWORD* LPDWORD;
typedef size_t SIZE_T;
typedef char* LPSTR;
typedef const char* LPCSTR;

// Each handle type is a distinct pointer type, so mixing them up does not compile.
#define DECLARE_HANDLE(name) \
    struct name##__ {        \
        int unused;          \
    };                       \
    typedef struct name##__* name

// The macro ends without a semicolon; the one written here completes its typedef. The structure
// behind the pointer only makes the type distinct, and its member is not meant to be read.
DECLARE_HANDLE(HWND);
DECLARE_HANDLE(HINSTANCE);
DECLARE_HANDLE(HDC);
DECLARE_HANDLE(HGLRC);
DECLARE_HANDLE(HMENU);
DECLARE_HANDLE(HICON);
DECLARE_HANDLE(HBRUSH);
// The same type as HINSTANCE, so the compiler lets the two be exchanged, as it does HCURSOR and
// HICON.
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
// A kernel object: here, a thread.
typedef void* HANDLE;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

// ---------------------------------------------------------------- macros
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
// Takes bits 16 to 31 and ignores those above, which exist here because the parameters have 64
// bits. HIWORD(0x12345678) is 0x1234.
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
// The first argument becomes the low word: MAKELONG(0x5678, 0x1234) is 0x12345678. The result is
// signed, so a high word of 0x8000 or more makes it negative.
#define MAKELONG(a, b) \
    ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
// The step through DWORD stops the sign from spreading into the upper 32 bits. MAKEWPARAM(0,
// 0x8000) is 0x80000000; without that step it would be 0xFFFFFFFF80000000.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
// Negative coordinates survive only as 16-bit patterns: MAKELPARAM(10, -1) is 0xFFFF000A. Whoever
// unpacks them must cast each word to short to get -1 back.
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
// Each part is cut to a byte, not clamped, so 256 becomes 0. RGB(0x11, 0x22, 0x33) is 0x00332211.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))

// A name argument may be a small number in place of a pointer. Test for it before reading the
// text, since such a value points at no string.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))

// The cast to short brings the sign back: a high word of 0xFF88 is -120, a turn towards the user,
// and not 65416.
#define GET_WHEEL_DELTA_WPARAM(w) ((short)HIWORD(w))
// One notch of the wheel, so a delta of -240 means two notches towards the user. Smaller deltas
// are possible, and dividing each one alone would lose them.
#define WHEEL_DELTA 120

// ---------------------------------------------------------------- errors
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_PARAMETER 87
#define ERROR_CALL_NOT_IMPLEMENTED 120
#define ERROR_MOD_NOT_FOUND 126
#define ERROR_INVALID_WINDOW_HANDLE 1400
#define ERROR_INVALID_MENU_HANDLE 1401
#define ERROR_TLW_WITH_WSCHILD 1406
#define ERROR_CANNOT_FIND_WND_CLASS 1407
#define ERROR_CLASS_ALREADY_EXISTS 1410
#define ERROR_CLASS_DOES_NOT_EXIST 1411
#define ERROR_CLASS_HAS_WINDOWS 1412
#define ERROR_INVALID_INDEX 1413
#define ERROR_DC_NOT_FOUND 1425
#define ERROR_MENU_ITEM_NOT_FOUND 1456
#define ERROR_TIMEOUT 1460
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814
#define ERROR_INVALID_PIXEL_FORMAT 2000

// ---------------------------------------------------------------- window messages
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_CANCELMODE 0x001F
// Win32 can send this before WM_NCCREATE, so a window procedure must cope with it before its own
// data is attached to the window.
#define WM_GETMINMAXINFO 0x0024
#define WM_CONTEXTMENU 0x007B
// The earliest message that carries the CREATESTRUCTA, and so the usual place to attach an object
// to the window. A result of FALSE stops the creation.
#define WM_NCCREATE 0x0081
// Comes after WM_DESTROY as the last message of a window, which makes it the point where data
// attached to the window can be freed.
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
// Win32 sends the SYS forms for keys pressed with Alt held, so a handler of WM_KEYDOWN alone
// misses them.
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_INITMENUPOPUP 0x0117
// Equal to WM_MOUSEMOVE on purpose: it names the start of a message range for filters. A switch
// can't have a case for both.
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
// On Win32 its position is in screen pixels, while the button and motion messages give client
// pixels; ScreenToClient converts it.
#define WM_MOUSEWHEEL 0x020A
#define WM_CAPTURECHANGED 0x0215
#define WM_USER 0x0400

// WM_ACTIVATE wParam
#define WA_INACTIVE 0
// The state is in the low word only; the high word tells whether the window is minimised. Compare
// LOWORD(wParam), not the whole value.
#define WA_ACTIVE 1

// WM_SIZE wParam
#define SIZE_RESTORED 0

// WM_SYSCOMMAND wParam
#define SC_CLOSE 0xF060
// Win32 uses the low four bits of the wParam itself, so mask it with 0xFFF0 before comparing it
// with an SC_ value.
#define SC_KEYMENU 0xF100

// Mouse message wParam
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
// The flags combine, so left and middle held together are 0x0011. Test them with &, not with ==.
#define MK_MBUTTON 0x0010

// Key message lParam: flags in its high word, above the scan code
#define KF_ALTDOWN 0x2000
// These flags apply to HIWORD(lParam). In the whole value this one is 0x4000 << 16, or 0x40000000.
#define KF_REPEAT 0x4000
// Test this bit rather than the sign of lParam: MAKELPARAM(0, KF_UP) is 0x80000000, which is
// positive in 64 bits.
#define KF_UP 0x8000

// ---------------------------------------------------------------- virtual keys
// Letters and digits are their ASCII upper-case codes ('A'..'Z', '0'..'9').
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
// The keypad digits follow one another, so the key for digit n is VK_NUMPAD0 + n: 7 is 0x67.
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
// The function keys are consecutive, so Fn is VK_F1 + n - 1: F4 is 0x70 + 3 = 0x73.
#define VK_F1 0x70
#define VK_F4 0x73
// Win32 reports F10 through WM_SYSKEYDOWN even without Alt, because it activates the menu bar.
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
// The numbered OEM keys produce characters that depend on the keyboard layout, so text should come
// from WM_CHAR and not from these codes.
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE

// ---------------------------------------------------------------- window styles
#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_VISIBLE 0x10000000u
#define WS_CLIPSIBLINGS 0x04000000u
// Two bits, WS_BORDER and WS_DLGFRAME together. A window has a caption only if (style &
// WS_CAPTION) == WS_CAPTION; a non-zero result may be a border alone.
#define WS_CAPTION 0x00C00000u
#define WS_BORDER 0x00800000u
#define WS_DLGFRAME 0x00400000u
#define WS_SYSMENU 0x00080000u
#define WS_THICKFRAME 0x00040000u
#define WS_MINIMIZEBOX 0x00020000u
#define WS_MAXIMIZEBOX 0x00010000u
// The parts add up to 0x00CF0000. WS_OVERLAPPED adds nothing, being 0, so it can't be tested for
// as a bit.
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)

// ---------------------------------------------------------------- class styles
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_OWNDC 0x0020

// The most negative int. Compare with it before doing arithmetic on a position or size, as
// negating it overflows.
#define CW_USEDEFAULT ((int)0x80000000)

// ---------------------------------------------------------------- ShowWindow
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_SHOWDEFAULT 10
#define SW_FORCEMINIMIZE 11

// ---------------------------------------------------------------- PeekMessage
#define PM_NOREMOVE 0x0000
// A message loop needs this flag: with PM_NOREMOVE the message stays queued and the next peek can
// find it again.
#define PM_REMOVE 0x0001

// ---------------------------------------------------------------- menus
#define MF_BYCOMMAND 0x00000000u
// Reads the item argument as an index from 0. MF_BYCOMMAND is 0, so leaving both out means a
// command id.
#define MF_BYPOSITION 0x00000400u
#define MF_SEPARATOR 0x00000800u
#define MF_ENABLED 0x00000000u
#define MF_GRAYED 0x00000001u
#define MF_DISABLED 0x00000002u
// Zero, like MF_ENABLED, so it is recognised by the absence of MF_CHECKED and never by an & test.
#define MF_UNCHECKED 0x00000000u
#define MF_CHECKED 0x00000008u
#define MF_POPUP 0x00000010u

// ---------------------------------------------------------------- window data
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
// The named indexes are negative because those from 0 up are byte offsets into the cbWndExtra
// bytes. This slot holds a pointer-sized value.
#define GWLP_USERDATA (-21)

// ---------------------------------------------------------------- stock resources
#define IDC_ARROW MAKEINTRESOURCEA(32512)
// The same number as IDC_ARROW. Only the function it is passed to, LoadIconA or LoadCursorA, tells
// them apart.
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)

// ---------------------------------------------------------------- system colours
#define COLOR_APPWORKSPACE 12

// ---------------------------------------------------------------- pixel formats
#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
#define PFD_MAIN_PLANE 0
#define PFD_DOUBLEBUFFER 0x00000001u
#define PFD_DRAW_TO_WINDOW 0x00000004u
#define PFD_SUPPORT_OPENGL 0x00000020u
#define PFD_GENERIC_FORMAT 0x00000040u
#define PFD_SWAP_COPY 0x00000400u
#define PFD_GENERIC_ACCELERATED 0x00001000u
#define PFD_DEPTH_DONTCARE 0x20000000u
// The DONTCARE flags belong in a request to ChoosePixelFormat; they don't describe a format.
#define PFD_DOUBLEBUFFER_DONTCARE 0x40000000u

// ---------------------------------------------------------------- structures
typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT, *LPPOINT;

// Right and bottom lie just outside the rectangle, so the width is right - left with no 1 added: 0
// to 640 is 640 pixels.
typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *LPRECT;

typedef struct tagSIZE {
    LONG cx;
    LONG cy;
} SIZE;

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // Milliseconds that wrap around at 32 bits. Subtract as DWORD to get an interval: 0x10 -
    // 0xFFFFFFF0 is 0x20, or 32 ms.
    DWORD time;
    POINT pt;
} MSG, *LPMSG;

typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT, *LPPAINTSTRUCT;

typedef struct tagWNDCLASSEXA {
    // The caller sets it to sizeof(WNDCLASSEXA) before registering; Win32 refuses other sizes.
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    // May hold a system colour plus 1 in place of a brush, so that colour 0 differs from null.
    // COLOR_APPWORKSPACE is then passed as 13.
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
} WNDCLASSEXA;

// Height comes before width and y before x, the reverse of CreateWindowExA's arguments. Fill it by
// member name, since a swapped pair of ints still compiles.
typedef struct tagCREATESTRUCTA {
    // Carries the last argument of CreateWindowExA, by which a caller hands its object to the
    // window procedure.
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCTA;

typedef struct tagMINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    // Measured over the whole window with its frame, so a smallest client size has to go through
    // AdjustWindowRect first.
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
} MINMAXINFO;

typedef struct tagWINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
} WINDOWPOS, *PWINDOWPOS;

typedef struct tagNCCALCSIZE_PARAMS {
    // For a WM_NCCALCSIZE with wParam TRUE, the first rectangle comes in as the new window and
    // goes out as its client area.
    RECT rgrc[3];
    PWINDOWPOS lppos;
} NCCALCSIZE_PARAMS;

typedef struct tagPIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
} PIXELFORMATDESCRIPTOR, *LPPIXELFORMATDESCRIPTOR;

#ifdef __cplusplus
// Two WORDs, a DWORD, twenty BYTEs and three DWORDs: 4 + 4 + 20 + 12 = 40, with no padding. A
// member added or retyped by mistake stops the build here.
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "PIXELFORMATDESCRIPTOR is 40 bytes on Win32");
static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*), "pointer-sized message parameters");
static_assert(sizeof(DWORD) == 4 && sizeof(LONG) == 4, "32-bit DWORD and LONG");
#endif

// ---------------------------------------------------------------- threads
#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0x00000000
#define WAIT_TIMEOUT 0x00000102
// The same bits as INFINITE, but that one is a time passed in and this one a result.
#define WAIT_FAILED 0xFFFFFFFF

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID parameter);

// The layer's own fields: code passes a critical section by its address and
// reads nothing of it.
typedef struct _RTL_CRITICAL_SECTION {
    void* lock;
} CRITICAL_SECTION, *LPCRITICAL_SECTION;

typedef struct _RTL_CONDITION_VARIABLE {
    void* Ptr;
} CONDITION_VARIABLE, *PCONDITION_VARIABLE;
// An initialiser in braces: it serves in a definition, not in an assignment. For an existing
// variable use InitializeConditionVariable.
#define CONDITION_VARIABLE_INIT {0}

// ---------------------------------------------------------------- functions
#ifdef __cplusplus
extern "C" {
#endif

// KERNEL32
HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName);
LPSTR WINAPI GetCommandLineA(void);
// Read it straight after the call that failed, before another call can replace the value.
DWORD WINAPI GetLastError(void);
void WINAPI SetLastError(DWORD errorCode);
void WINAPI Sleep(DWORD milliseconds);
DWORD WINAPI GetTickCount(void);

// KERNEL32: threads and their synchronisation
HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                           LPVOID parameter, DWORD creationFlags, LPDWORD threadId);
DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds);
BOOL WINAPI CloseHandle(HANDLE handle);
void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section);
void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section);
void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section);
void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section);
void WINAPI InitializeConditionVariable(PCONDITION_VARIABLE variable);
// Gives up the section while it sleeps and holds it again on return. Wake-ups can come without
// cause, so callers test their condition in a loop.
BOOL WINAPI SleepConditionVariableCS(PCONDITION_VARIABLE variable, LPCRITICAL_SECTION section, DWORD milliseconds);
void WINAPI WakeAllConditionVariable(PCONDITION_VARIABLE variable);

// USER32: resources
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursorName);
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR iconName);
HMENU WINAPI LoadMenuA(HINSTANCE instance, LPCSTR menuName);

// USER32: classes and windows
ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass);
BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance);
// Turns a client rectangle into a window rectangle in place. From 0, 0 the left and top usually
// turn negative, so take the size as right - left and bottom - top.
BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL hasMenu);
BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL hasMenu, DWORD exStyle);
// The window procedure runs before this returns, so it must use the handle it is given and not a
// variable that receives this result.
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Tells whether the window was visible before, not whether the call succeeded.
BOOL WINAPI ShowWindow(HWND hwnd, int showCommand);
BOOL WINAPI DestroyWindow(HWND hwnd);
BOOL WINAPI IsWindow(HWND hwnd);
BOOL WINAPI IsWindowVisible(HWND hwnd);
// Whether the window system shows the window not at all: minimised, or on
// another desktop (where Windows cloaks it).
BOOL WINAPI IsIconic(HWND hwnd);
LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value);
LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index);
BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect);
BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect);
BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT point);
BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT point);

// USER32: messages
LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Has three outcomes in spite of its type: positive for a message, 0 for WM_QUIT, -1 for an error.
// A loop that tests only for non-zero goes on after an error.
BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
// Returns once a message is waiting for the thread.
BOOL WINAPI WaitMessage(void);
BOOL WINAPI TranslateMessage(const MSG* msg);
LRESULT WINAPI DispatchMessageA(const MSG* msg);
// Returns before the message is handled, so anything that lParam points to must live on;
// SendMessageA waits for the result.
BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void WINAPI PostQuitMessage(int exitCode);

// USER32: mouse capture
HWND WINAPI SetCapture(HWND hwnd);
BOOL WINAPI ReleaseCapture(void);
HWND WINAPI GetCapture(void);

// USER32: painting
HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
// Pairs with each BeginPaint, which marks the area as painted. Without that pair or ValidateRect,
// WM_PAINT keeps coming.
BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect);

// USER32: menus
HMENU WINAPI GetMenu(HWND hwnd);
HMENU WINAPI GetSubMenu(HMENU menu, int position);
int WINAPI GetMenuItemCount(HMENU menu);
UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags);
DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check);
BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT enable);
BOOL WINAPI DestroyMenu(HMENU menu);

// USER32: device contexts
HDC WINAPI GetDC(HWND hwnd);
int WINAPI ReleaseDC(HWND hwnd, HDC dc);

// GDI32
int WINAPI ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request);
// Comes before wglCreateContext, which needs the format. Win32 lets a window's format be set only
// once.
BOOL WINAPI SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* request);
int WINAPI GetPixelFormat(HDC dc);
// Formats count from 1, and the result is the highest index. A null descriptor is thus a way to
// ask how many there are.
int WINAPI DescribePixelFormat(HDC dc, int format, UINT bytes, LPPIXELFORMATDESCRIPTOR descriptor);
BOOL WINAPI SwapBuffers(HDC dc);

// OPENGL32
HGLRC WINAPI wglCreateContext(HDC dc);
// A null context releases the thread's current one.
BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC context);
BOOL WINAPI wglDeleteContext(HGLRC context);
HGLRC WINAPI wglGetCurrentContext(void);
HDC WINAPI wglGetCurrentDC(void);

// The program's entry point, called by the start-up code (platform/main.cpp).
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

#ifdef __cplusplus
}
#endif
