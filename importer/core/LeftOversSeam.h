#pragma once

class BringoverCore;

// The left-over pictures window. The integrity check opens it when Import still holds
// pictures ("*.tlp*") after the check; the window reads its own options (dorp) and
// returns when it has closed. The default does nothing, for tests and for runs without
// the window.
class LeftOversSeam
{
public:
    virtual ~LeftOversSeam() = default;
    virtual void showLeftOvers(BringoverCore &) {}
};
