#include "platform/ui/CjkFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace vistrel {

QFont CjkFont()
{
    QFont font;
    QStringList families{"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans SC", "SimSun"};
    // Any other installed face with Simplified Chinese, in case none of those is there.
    const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    if (!chinese.isEmpty())
        families << chinese.first();
    font.setFamilies(families);
    font.setPixelSize(12);
    return font;
}

} // namespace vistrel
