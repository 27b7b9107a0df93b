#pragma once
// The program's own top-level windows (the record, the reading window) are
// plain widgets; Qt gives such a widget the role of a client area, which
// AT-SPI shows as a nameless "filler". They are windows with their titles
// for names, as a dialog or the main window is.

// Installs the accessibility factory that says so; once, whatever the calls.
void ShowWindowsToScreenReaders();
