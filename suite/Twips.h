#pragma once

// Window and card geometry is measured in twips, 1/1440 inch: 15 twips to a pixel on a
// standard screen.
namespace Twips {

inline constexpr int PerPixel = 15;

// Whole pixels of a length in twips (the remainder dropped, as the forms are laid out).
constexpr int px(int twips)
{
    return twips / PerPixel;
}

constexpr int twips(int pixels)
{
    return pixels * PerPixel;
}

} // namespace Twips
