#pragma once

// The mouse pointer over the suite's windows: the busy pointer while a command works,
// the normal pointer while a dialog or message box waits for the user (also inside a
// busy command). Both nest; each puts back what was shown before it. Without a
// graphical application they do nothing.
class BusyPointer
{
public:
    BusyPointer() { show(); }
    ~BusyPointer() { hide(); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

    // For a pointer that is switched on and off rather than held for a scope.
    static void show();
    static void hide();
};

class NormalPointer
{
public:
    NormalPointer();
    ~NormalPointer();
    NormalPointer(const NormalPointer &) = delete;
    NormalPointer &operator=(const NormalPointer &) = delete;
};
