#pragma once

// Asks an X window to close, as a window manager does when the user closes it
// (WM_DELETE_WINDOW). False when the display cannot be opened.
bool sendCloseRequest(unsigned long window);
