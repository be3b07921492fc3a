// SPDX-License-Identifier: MIT
#include "dialogs/MessageBoxStyle.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>

namespace dialogs {

namespace {

class IconSizeStyle : public QProxyStyle
{
public:
    // The application's style by its name: a proxy style owns its base, and the application's
    // own stays the application's.
    IconSizeStyle() : QProxyStyle(QApplication::style()->name()) { }

    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        if (metric == PM_MessageBoxIconSize)
            return 32;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

QStyle *MessageBoxStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new IconSizeStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style.data();
}

} // namespace dialogs
