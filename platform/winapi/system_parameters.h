#pragma once

// The desktop-settings call of the system the suite was written for, kept on Linux in a small file of
// the user's configuration folder ($XDG_CONFIG_HOME/tobri/desktop.ini, else ~/.config/tobri/desktop.ini).

using UINT = unsigned int;
using BOOL = int;
using PVOID = void*;

inline constexpr UINT SPI_SETDRAGFULLWINDOWS = 0x25;
inline constexpr UINT SPI_GETDRAGFULLWINDOWS = 0x26;
// Flags: write the user profile, and tell the open windows.
inline constexpr UINT SPIF_UPDATEINIFILE = 0x01;
inline constexpr UINT SPIF_SENDCHANGE = 0x02;

// SPI_GETDRAGFULLWINDOWS stores the setting (1 on, 0 off) in the int that pvParam points to and
// answers non-zero; a missing or unreadable settings file makes it fail and leaves *pvParam as it
// was. SPI_SETDRAGFULLWINDOWS takes the new state in uiParam. Other actions fail.
BOOL SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);
