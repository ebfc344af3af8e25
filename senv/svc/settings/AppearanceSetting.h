#ifndef OVRANA_APPEARANCESETTING_H
#define OVRANA_APPEARANCESETTING_H

#include "senv/svc/settings/BaseSetting.h"

#include <QByteArray>
#include <QFont>
#include <QIcon>
#include <QRect>

namespace Ovrana {

// Settings group "appearance": font, window and dock geometry, skin.
class AppearanceSetting : public BaseSetting
{
public:
    AppearanceSetting();

    QFont font() const;
    // The stored main window rectangle, its position wrapped onto the
    // screens so that a window saved on a screen since removed stays visible.
    QRect mainWindowGeometry() const;
    bool setMainWindowGeometry(const QRect &geometry);
    QByteArray dockState() const;
    bool setDockState(const QByteArray &state);
    bool appOpened() const;
    bool setAppOpened(bool opened);
    QRect analyResDockGeometry() const;
    bool setAnalyResDockGeometry(const QRect &geometry);
    QRect paramSetDockGeometry() const;
    bool setParamSetDockGeometry(const QRect &geometry);
    QRect picInfoDockGeometry() const;
    bool setPicInfoDockGeometry(const QRect &geometry);
    QString skin() const;
    QIcon windowIcon() const;

private:
    QRect storedGeometry(const QString &posKey, const QString &sizeKey, const QRect &defaultGeometry) const;
    bool storeGeometry(const QString &posKey, const QString &sizeKey, const QRect &geometry);
};

} // namespace Ovrana

#endif
