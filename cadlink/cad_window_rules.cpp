#include "cadlink/cad_window_rules.h"

#include <array>

namespace zelkova {

namespace {

constexpr std::array<std::u16string_view, 3> AcadTitlePrefixes
    = {u"DWG TrueView ", u"AutoCAD ", u"Autodesk "};

// MFC's generated window classes ("Afx:<instance>:<style>:...").
constexpr std::u16string_view MfcClassPrefix = u"Afx:";

bool isAcadFrameClass(std::u16string_view className)
{
    if (className.starts_with(MfcClassPrefix)) {
        return className.find(u":8:") != std::u16string_view::npos;
    }
    return className.starts_with(u"AfxMDIFrame");
}

} // namespace

bool hasAcadFamilyTitle(std::u16string_view title)
{
    bool titleMatches = false;
    for (const std::u16string_view prefix : AcadTitlePrefixes) {
        titleMatches = titleMatches || title.starts_with(prefix);
    }
    return titleMatches;
}

bool hasIjcadMainTitle(std::u16string_view title)
{
    return title.starts_with(u"IJCAD 20");
}

bool isAcadFamilyWindow(std::u16string_view title, std::u16string_view className)
{
    return hasAcadFamilyTitle(title) && isAcadFrameClass(className);
}

bool isIjcadMainWindow(std::u16string_view title, std::u16string_view className)
{
    return hasIjcadMainTitle(title) && className.starts_with(MfcClassPrefix);
}

bool isIjcadCommandLineWindow(std::u16string_view title, std::u16string_view className)
{
    return title.starts_with(u"コマンド ライン") && className.starts_with(MfcClassPrefix);
}

bool ijcadTakesCopyData(std::u16string_view title)
{
    return title.find(u"Intelli") != std::u16string_view::npos;
}

} // namespace zelkova
