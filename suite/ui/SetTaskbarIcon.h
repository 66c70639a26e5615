#pragma once

class QWidget;

// Gives the program's task bar entry the big icon of a window: the owner at the end of
// the window's owner chain, and the application (which stands for the program's hidden
// owner window on this desktop) get the window's icon, or the desktop's stock
// application icon when the window has none. Only for top-level windows; true when the
// task bar entry's icon is now that icon.
bool SetTaskbarIcon(QWidget *window);
