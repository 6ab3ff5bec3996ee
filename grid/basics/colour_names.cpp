/*
 * Holds two fixed tables of colour names and hands them out as read-only spans. Both arrays are
 * constexpr at namespace scope, so the spans and the name and value pointers inside them stay
 * valid for the whole run of the program, and callers never copy or free anything. Entries come
 * back in the order they are written here, which is the order a list built from them shows. The
 * counts in the header's comments are checked below at compile time, so adding or dropping an
 * entry stops the build until the check and the header agree.
 */
#include "grid/basics/colour_names.h"

#include <iterator>

#include "framework/graphics/gdi.h"

namespace grid {
namespace {

// Each value is the framework's own TColor constant, so a name read back from a list maps to
// exactly what the framework uses. The plain colours from clBlack to clMedGray come first, then
// system and special identifiers such as clBtnFace, clDefault and clNone. The table keeps the
// framework's spellings, cl3DDkShadow included.
constexpr TColourIdentifier kFrameworkColours[] = {
    {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen},
    {"clOlive", clOlive}, {"clNavy", clNavy}, {"clPurple", clPurple},
    {"clTeal", clTeal}, {"clGray", clGray}, {"clSilver", clSilver},
    {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
    {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua},
    {"clWhite", clWhite}, {"clMoneyGreen", clMoneyGreen}, {"clSkyBlue", clSkyBlue},
    {"clCream", clCream}, {"clMedGray", clMedGray}, {"clActiveBorder", clActiveBorder},
    {"clActiveCaption", clActiveCaption}, {"clAppWorkSpace", clAppWorkSpace},
    {"clBackground", clBackground}, {"clBtnFace", clBtnFace},
    {"clBtnHighlight", clBtnHighlight}, {"clBtnShadow", clBtnShadow},
    {"clBtnText", clBtnText}, {"clCaptionText", clCaptionText}, {"clDefault", clDefault},
    {"clGradientActiveCaption", clGradientActiveCaption},
    {"clGradientInactiveCaption", clGradientInactiveCaption}, {"clGrayText", clGrayText},
    {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText},
    {"clHotLight", clHotLight}, {"clInactiveBorder", clInactiveBorder},
    {"clInactiveCaption", clInactiveCaption},
    {"clInactiveCaptionText", clInactiveCaptionText}, {"clInfoBk", clInfoBk},
    {"clInfoText", clInfoText}, {"clMenu", clMenu}, {"clMenuBar", clMenuBar},
    {"clMenuHighlight", clMenuHighlight}, {"clMenuText", clMenuText}, {"clNone", clNone},
    {"clScrollBar", clScrollBar}, {"cl3DDkShadow", cl3DDkShadow}, {"cl3DLight", cl3DLight},
    {"clWindow", clWindow}, {"clWindowFrame", clWindowFrame},
    {"clWindowText", clWindowText},
};

// Names are lower-case and values are "#RRGGBB" strings in upper-case hex, with no alpha.
// "transparent" sits first with the same value as "white", so a search by value that stops at its
// first match finds "transparent" for "#FFFFFF". Some keywords share a value, such as "aqua" and
// "cyan", and "fuchsia" and "magenta", so a value does not always lead back to a single name.
constexpr THtmlColour kHtmlColours[] = {
    {"transparent", "#FFFFFF"},
    {"aliceblue", "#F0F8FF"}, {"antiquewhite", "#FAEBD7"}, {"aqua", "#00FFFF"},
    {"aquamarine", "#7FFFD4"}, {"azure", "#F0FFFF"}, {"beige", "#F5F5DC"},
    {"bisque", "#FFE4C4"}, {"black", "#000000"}, {"blanchedalmond", "#FFEBCD"},
    {"blue", "#0000FF"}, {"blueviolet", "#8A2BE2"}, {"brown", "#A52A2A"},
    {"burlywood", "#DEB887"}, {"cadetblue", "#5F9EA0"}, {"chartreuse", "#7FFF00"},
    {"chocolate", "#D2691E"}, {"coral", "#FF7F50"}, {"cornflowerblue", "#6495ED"},
    {"cornsilk", "#FFF8DC"}, {"crimson", "#DC143C"}, {"cyan", "#00FFFF"},
    {"darkblue", "#00008B"}, {"darkcyan", "#008B8B"}, {"darkgoldenrod", "#B8860B"},
    {"darkgray", "#A9A9A9"}, {"darkgreen", "#006400"}, {"darkkhaki", "#BDB76B"},
    {"darkmagenta", "#8B008B"}, {"darkolivegreen", "#556B2F"}, {"darkorange", "#FF8C00"},
    {"darkorchid", "#9932CC"}, {"darkred", "#8B0000"}, {"darksalmon", "#E9967A"},
    {"darkseagreen", "#8FBC8F"}, {"darkslateblue", "#483D8B"}, {"darkslategray", "#2F4F4F"},
    {"darkturquoise", "#00CED1"}, {"darkviolet", "#9400D3"}, {"deeppink", "#FF1493"},
    {"deepskyblue", "#00BFFF"}, {"dimgray", "#696969"}, {"dodgerblue", "#1E90FF"},
    {"firebrick", "#B22222"}, {"floralwhite", "#FFFAF0"}, {"forestgreen", "#228B22"},
    {"fuchsia", "#FF00FF"}, {"gainsboro", "#DCDCDC"}, {"ghostwhite", "#F8F8FF"},
    {"gold", "#FFD700"}, {"goldenrod", "#DAA520"}, {"gray", "#808080"},
    {"green", "#008000"}, {"greenyellow", "#ADFF2F"}, {"honeydew", "#F0FFF0"},
    {"hotpink", "#FF69B4"}, {"indianred", "#CD5C5C"}, {"indigo", "#4B0082"},
    {"ivory", "#FFFFF0"}, {"khaki", "#F0E68C"}, {"lavender", "#E6E6FA"},
    {"lavenderblush", "#FFF0F5"}, {"lawngreen", "#7CFC00"}, {"lemonchiffon", "#FFFACD"},
    {"lightblue", "#ADD8E6"}, {"lightcoral", "#F08080"}, {"lightcyan", "#E0FFFF"},
    {"lightgoldenrodyellow", "#FAFAD2"}, {"lightgreen", "#90EE90"}, {"lightgrey", "#D3D3D3"},
    {"lightpink", "#FFB6C1"}, {"lightsalmon", "#FFA07A"}, {"lightseagreen", "#20B2AA"},
    {"lightskyblue", "#87CEFA"}, {"lightslategray", "#778899"}, {"lightsteelblue", "#B0C4DE"},
    {"lightyellow", "#FFFFE0"}, {"lime", "#00FF00"}, {"limegreen", "#32CD32"},
    {"linen", "#FAF0E6"}, {"magenta", "#FF00FF"}, {"maroon", "#800000"},
    {"mediumaquamarine", "#66CDAA"}, {"mediumblue", "#0000CD"}, {"mediumorchid", "#BA55D3"},
    {"mediumpurple", "#9370DB"}, {"mediumseagreen", "#3CB371"},
    {"mediumslateblue", "#7B68EE"}, {"mediumspringgreen", "#00FA9A"},
    {"mediumturquoise", "#48D1CC"}, {"mediumvioletred", "#C71585"},
    {"midnightblue", "#191970"}, {"mintcream", "#F5FFFA"}, {"mistyrose", "#FFE4E1"},
    {"moccasin", "#FFE4B5"}, {"navajowhite", "#FFDEAD"}, {"navy", "#000080"},
    {"oldlace", "#FDF5E6"}, {"olive", "#808000"}, {"olivedrab", "#6B8E23"},
    {"orange", "#FFA500"}, {"orangered", "#FF4500"}, {"orchid", "#DA70D6"},
    {"palegoldenrod", "#EEE8AA"}, {"palegreen", "#98FB98"}, {"paleturquoise", "#AFEEEE"},
    {"palevioletred", "#DB7093"}, {"papayawhip", "#FFEFD5"}, {"peachpuff", "#FFDAB9"},
    {"peru", "#CD853F"}, {"pink", "#FFC0CB"}, {"plum", "#DDA0DD"},
    {"powderblue", "#B0E0E6"}, {"purple", "#800080"}, {"red", "#FF0000"},
    {"rosybrown", "#BC8F8F"}, {"royalblue", "#4169E1"}, {"saddlebrown", "#8B4513"},
    {"salmon", "#FA8072"}, {"sandybrown", "#F4A460"}, {"seagreen", "#2E8B57"},
    {"seashell", "#FFF5EE"}, {"sienna", "#A0522D"}, {"silver", "#C0C0C0"},
    {"skyblue", "#87CEEB"}, {"slateblue", "#6A5ACD"}, {"slategray", "#708090"},
    {"snow", "#FFFAFA"}, {"springgreen", "#00FF7F"}, {"steelblue", "#4682B4"},
    {"tan", "#D2B48C"}, {"teal", "#008080"}, {"thistle", "#D8BFD8"},
    {"tomato", "#FF6347"}, {"turquoise", "#40E0D0"}, {"violet", "#EE82EE"},
    {"wheat", "#F5DEB3"}, {"white", "#FFFFFF"}, {"whitesmoke", "#F5F5F5"},
    {"yellow", "#FFFF00"}, {"yellowgreen", "#9ACD32"},
};

// Pins the framework table to the 52 entries the header promises.
static_assert(std::size(kFrameworkColours) == 52);
// 141 is "transparent" plus the 140 keywords.
static_assert(std::size(kHtmlColours) == 141);

}  // namespace

// The span points at the static array itself, so each call returns the same storage.
std::span<const TColourIdentifier> FrameworkColourNames() { return kFrameworkColours; }
// Same as above: a view of the static table, never a copy.
std::span<const THtmlColour> HtmlColourNames() { return kHtmlColours; }

}  // namespace grid
