#include "senv/svc/settings/AppearanceSetting.h"

#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/settings/SettingValue.h"

#include <QGuiApplication>
#include <QScreen>

namespace Ovrana {

namespace {

const QString kGroup = QStringLiteral("appearance");
const QString kFont = QStringLiteral("font");
const QString kMainWinPos = QStringLiteral("mainWinPos");
const QString kMainWinSize = QStringLiteral("mainWinSize");
const QString kDockState = QStringLiteral("dockState");
const QString kAppOpened = QStringLiteral("appOpened");
const QString kAnalyResDockPos = QStringLiteral("analyResDockPos");
const QString kAnalyResDockSize = QStringLiteral("analyResDockSize");
const QString kParamSetDockPos = QStringLiteral("paramSetDockPos");
const QString kParamSetDockSize = QStringLiteral("paramSetDockSize");
const QString kPicInfoDockPos = QStringLiteral("picInfoDockPos");
const QString kPicInfoDockSize = QStringLiteral("picInfoDockSize");
const QString kSkin = QStringLiteral("skin");

const QSize kDefaultMainWindowSize(1280, 800);
const QRect kNoDockGeometry(QPoint(0, 0), QSize());

// The interface fonts; fontconfig substitutes the nearest installed sans
// serif family when one is missing.
const char *const kChineseFontFamily = "Noto Sans CJK SC";
const char *const kFontFamily = "Segoe UI";
const int kFontPointSize = 9;

QRect defaultMainWindowGeometry()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return QRect(0, 0, 0, 0);
    const QRect screen = screens.first()->geometry();
    const QSize size = kDefaultMainWindowSize.boundedTo(screen.size());
    return QRect(QPoint(screen.x() + (screen.width() - size.width()) / 2,
                        screen.y() + (screen.height() - size.height()) / 2),
                 size);
}

} // namespace

AppearanceSetting::AppearanceSetting()
    : BaseSetting(kGroup)
{
}

QFont AppearanceSetting::font() const
{
    const QVariant stored = m_settings.value(kFont);
    if (stored.userType() == QMetaType::QFont)
        return stored.value<QFont>();
    const bool chinese = InternationalSetting().language() == QLocale::Chinese;
    QFont font(QString::fromLatin1(chinese ? kChineseFontFamily : kFontFamily));
    font.setPointSize(kFontPointSize);
    font.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    return font;
}

QRect AppearanceSetting::mainWindowGeometry() const
{
    QRect geometry = storedGeometry(kMainWinPos, kMainWinSize, defaultMainWindowGeometry());
    const QList<QScreen *> screens = QGuiApplication::screens();
    int totalWidth = 0;
    int largestHeight = 0;
    for (const QScreen *screen : screens) {
        totalWidth += screen->geometry().width();
        largestHeight = qMax(largestHeight, screen->geometry().height());
    }
    if (totalWidth > 0 && largestHeight > 0)
        geometry.moveTopLeft(QPoint(geometry.x() % totalWidth, geometry.y() % largestHeight));
    return geometry;
}

bool AppearanceSetting::setMainWindowGeometry(const QRect &geometry)
{
    return storeGeometry(kMainWinPos, kMainWinSize, geometry);
}

QByteArray AppearanceSetting::dockState() const
{
    return settingBytes(m_settings, kDockState);
}

bool AppearanceSetting::setDockState(const QByteArray &state)
{
    return storeValue(kDockState, state);
}

bool AppearanceSetting::appOpened() const
{
    return settingBool(m_settings, kAppOpened, true);
}

bool AppearanceSetting::setAppOpened(bool opened)
{
    return storeValue(kAppOpened, opened);
}

QRect AppearanceSetting::analyResDockGeometry() const
{
    return storedGeometry(kAnalyResDockPos, kAnalyResDockSize, kNoDockGeometry);
}

bool AppearanceSetting::setAnalyResDockGeometry(const QRect &geometry)
{
    return storeGeometry(kAnalyResDockPos, kAnalyResDockSize, geometry);
}

QRect AppearanceSetting::paramSetDockGeometry() const
{
    return storedGeometry(kParamSetDockPos, kParamSetDockSize, kNoDockGeometry);
}

bool AppearanceSetting::setParamSetDockGeometry(const QRect &geometry)
{
    return storeGeometry(kParamSetDockPos, kParamSetDockSize, geometry);
}

QRect AppearanceSetting::picInfoDockGeometry() const
{
    return storedGeometry(kPicInfoDockPos, kPicInfoDockSize, kNoDockGeometry);
}

bool AppearanceSetting::setPicInfoDockGeometry(const QRect &geometry)
{
    return storeGeometry(kPicInfoDockPos, kPicInfoDockSize, geometry);
}

QString AppearanceSetting::skin() const
{
    return settingString(m_settings, kSkin, QStringLiteral("OvrGUIToolKitBlackRedSkin"));
}

QIcon AppearanceSetting::windowIcon() const
{
    return QIcon(QStringLiteral(":/Editor/Images/logo.ico"));
}

QRect AppearanceSetting::storedGeometry(const QString &posKey, const QString &sizeKey,
                                        const QRect &defaultGeometry) const
{
    return QRect(settingPoint(m_settings, posKey, defaultGeometry.topLeft()),
                 settingSize(m_settings, sizeKey, defaultGeometry.size()));
}

bool AppearanceSetting::storeGeometry(const QString &posKey, const QString &sizeKey, const QRect &geometry)
{
    return storeValues({{sizeKey, geometry.size()}, {posKey, geometry.topLeft()}});
}

} // namespace Ovrana
