// The basic Windows types both interfaces of the platform use: the Windows calls (Win32.h) and
// the UI toolkit's (xcgui/xcgui.h), which must agree on them to the byte.
#pragma once

#include <cstdint>

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned int UINT;
typedef uint32_t COLORREF;
typedef intptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef struct HWND__* HWND;
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
