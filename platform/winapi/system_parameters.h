#pragma once

// The desktop-settings call of the system the suite was written for, kept on Linux in a small file
// of the user's configuration folder ($XDG_CONFIG_HOME/tobri/desktop.ini, else
// ~/.config/tobri/desktop.ini).

using UINT = unsigned int;
using BOOL = int;
using PVOID = void*;

inline constexpr UINT SPI_SETDRAGFULLWINDOWS = 0x25;
inline constexpr UINT SPI_GETDRAGFULLWINDOWS = 0x26;
// Flags: write the user profile, and tell the open windows.
inline constexpr UINT SPIF_UPDATEINIFILE = 0x01;
inline constexpr UINT SPIF_SENDCHANGE = 0x02;

// SPI_GETDRAGFULLWINDOWS stores the setting (1 on, 0 off) in the int that pvParam points to and
// answers non-zero. Without a settings file the setting is the desktop's default, on; an unreadable
// file or value makes the call fail and leaves *pvParam as it was. A process that switches the
// setting off is recorded beside it, so that a setting left off by a process that has ended since
// (killed before it could switch it back on) reads as on again. SPI_SETDRAGFULLWINDOWS takes the
// new state in uiParam. Other actions fail.
BOOL SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);

namespace winapi {

// Whether windows show their contents while they are moved or resized: the setting as it reads now,
// the desktop's default when it cannot be read.
bool DragFullWindows();

}  // namespace winapi
