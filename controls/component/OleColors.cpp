#include "OleColors.h"

namespace OleColors {

QColor toQColor(OleColor c, const QPalette &p)
{
    if (!isSystemColor(c))
        return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    if ((c & 0x00FFFF00u) != 0)
        return Qt::black;
    switch (c & 0xFF) {
    case 0x00: // scroll bars
        return p.color(QPalette::Button);
    case 0x01: // desktop
        return p.color(QPalette::Dark);
    case 0x02: // active title bar
        return p.color(QPalette::Active, QPalette::Highlight);
    case 0x03: // inactive title bar
        return p.color(QPalette::Inactive, QPalette::Highlight);
    case 0x04: // menu bar
        return p.color(QPalette::Window);
    case 0x05: // window background
        return p.color(QPalette::Base);
    case 0x06: // window frame
        return p.color(QPalette::Shadow);
    case 0x07: // menu text
        return p.color(QPalette::WindowText);
    case 0x08: // window text
        return p.color(QPalette::Text);
    case 0x09: // active title bar text
        return p.color(QPalette::Active, QPalette::HighlightedText);
    case 0x0A: // active border
    case 0x0B: // inactive border
        return p.color(QPalette::Button);
    case 0x0C: // application workspace
        return p.color(QPalette::Dark);
    case 0x0D: // selection highlight
        return p.color(QPalette::Highlight);
    case 0x0E: // highlighted text
        return p.color(QPalette::HighlightedText);
    case 0x0F: // button face
        return p.color(QPalette::Button);
    case 0x10: // button shadow
        return p.color(QPalette::Dark);
    case 0x11: // grey text
        return p.color(QPalette::Disabled, QPalette::Text);
    case 0x12: // button text
        return p.color(QPalette::ButtonText);
    case 0x13: // inactive title bar text
        return p.color(QPalette::Inactive, QPalette::HighlightedText);
    case 0x14: // button highlight
        return p.color(QPalette::Light);
    case 0x15: // 3D dark shadow
        return p.color(QPalette::Shadow);
    case 0x16: // 3D light
        return p.color(QPalette::Midlight);
    case 0x17: // tool tip text
        return p.color(QPalette::ToolTipText);
    case 0x18: // tool tip background
        return p.color(QPalette::ToolTipBase);
    default:
        return Qt::black;
    }
}

} // namespace OleColors
