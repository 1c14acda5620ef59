#include "cadlink/linux_cad_window_rules.h"

#include <algorithm>

#include "cadlink/cad_window_rules.h"

namespace zelkova {

namespace {

char16_t asciiLower(char16_t ch)
{
    return ch >= u'A' && ch <= u'Z' ? static_cast<char16_t>(ch - u'A' + u'a') : ch;
}

bool equalsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b)
{
    return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return asciiLower(x) == asciiLower(y); });
}

bool passesWindowsTitleTest(CadProgram program, std::u16string_view title)
{
    switch (program) {
    case CadProgram::Acad:
        return hasAcadFamilyTitle(title);
    case CadProgram::Ijcad:
        return hasIjcadMainTitle(title);
    case CadProgram::Brics:
        break;
    }
    return true;
}

} // namespace

std::u16string_view windowsExecutableName(CadProgram program)
{
    switch (program) {
    case CadProgram::Acad:
        return u"acad.exe";
    case CadProgram::Brics:
        return u"bricscad.exe";
    case CadProgram::Ijcad:
        return u"ijcad.exe";
    }
    return {};
}

bool isWineCadWindow(CadProgram program, std::u16string_view title, std::u16string_view className)
{
    return !title.empty() && equalsIgnoringAsciiCase(className, windowsExecutableName(program))
        && passesWindowsTitleTest(program, title);
}

bool isNativeBricsWindow(std::u16string_view title, std::u16string_view)
{
    return title.starts_with(u"BricsCAD");
}

} // namespace zelkova
