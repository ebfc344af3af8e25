#include "app/ui/MaterialTakedAnalyze/canvas/PseudoColorBarWidget.h"

#include "app/ui/MaterialTakedAnalyze/canvas/CanvasResources.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/util/CodeTables.h"
#include "senv/svc/util/FileHelpers.h"
#include "senv/svc/util/LocaleText.h"
#include "senv/svc/util/UnitConversion.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QVBoxLayout>

namespace Ovrana {

namespace {

const char *const kPaletteImages[] = {"bairen",  "binhuo",   "caihong", "heiren",   "hongren",
                                      "lvren",   "ronghe1",  "ronghe2", "secai1",   "secai2",
                                      "shenhese", "shenlan", "tiehong1", "tiehong2", "yu"};
constexpr int kPaletteCount = int(sizeof kPaletteImages / sizeof kPaletteImages[0]);

} // namespace

PseudoColorBarWidget::PseudoColorBarWidget(QWidget *parent)
    : QWidget(parent)
{
    initCanvasResources();
    setupUi();
    m_pPseudoColorLabel->setAcceptDrops(true);
    m_pPseudoColorLabel->installEventFilter(this);
}

PseudoColorBarWidget::~PseudoColorBarWidget() = default;

void PseudoColorBarWidget::setupUi()
{
    setObjectName(QStringLiteral("PseudoColorBarWidget"));
    resize(94, 649);
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(15);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_pMaxTempLabel = new QLabel(this);
    m_pMaxTempLabel->setObjectName(QStringLiteral("m_pMaxTempLabel"));
    m_pMaxTempLabel->setAlignment(Qt::AlignCenter);
    verticalLayout->addWidget(m_pMaxTempLabel);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setSpacing(0);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_pPseudoColorLabel = new QLabel(this);
    m_pPseudoColorLabel->setObjectName(QStringLiteral("m_pPseudoColorLabel"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(m_pPseudoColorLabel->sizePolicy().hasHeightForWidth());
    m_pPseudoColorLabel->setSizePolicy(policy);
    m_pPseudoColorLabel->setMinimumSize(QSize(24, 0));
    m_pPseudoColorLabel->setMaximumSize(QSize(24, 16777215));
    m_pPseudoColorLabel->setStyleSheet(QString());
    m_pPseudoColorLabel->setAlignment(Qt::AlignCenter);
    horizontalLayout->addWidget(m_pPseudoColorLabel);
    verticalLayout->addLayout(horizontalLayout);
    m_pMinTempLabel = new QLabel(this);
    m_pMinTempLabel->setObjectName(QStringLiteral("m_pMinTempLabel"));
    m_pMinTempLabel->setAlignment(Qt::AlignCenter);
    verticalLayout->addWidget(m_pMinTempLabel);
    retranslateUi();
}

void PseudoColorBarWidget::retranslateUi()
{
    setWindowTitle(QCoreApplication::translate("PseudoColorBarWidget", "PseudoColorBarWidget"));
    m_pMaxTempLabel->setText(QCoreApplication::translate("PseudoColorBarWidget", "0.0"));
    m_pPseudoColorLabel->setText(QString());
    m_pMinTempLabel->setText(QCoreApplication::translate("PseudoColorBarWidget", "0.0"));
}

QString PseudoColorBarWidget::temperatureText(float celsius, int condition)
{
    return temperatureText(celsius, condition, InternationalSetting().tempUnit());
}

QString PseudoColorBarWidget::temperatureText(float celsius, int condition, int unit)
{
    const double value = convertTemperature(celsius, 0, unit, false);
    return QString::fromStdString(conditionSymbol(condition)) + localeDoubleText(value, 'f', 1) +
           temperatureUnitText(unit);
}

void PseudoColorBarWidget::setMaxTemperature(float celsius, int condition)
{
    m_pMaxTempLabel->setText(temperatureText(celsius, condition));
    m_maxTemperature = celsius;
}

void PseudoColorBarWidget::setMinTemperature(float celsius, int condition)
{
    m_pMinTempLabel->setText(temperatureText(celsius, condition));
    m_minTemperature = celsius;
}

void PseudoColorBarWidget::setTemperatures(float high, int highCondition, float low, int lowCondition, int unit)
{
    m_pMaxTempLabel->setText(temperatureText(high, highCondition, unit));
    m_maxTemperature = high;
    m_pMinTempLabel->setText(temperatureText(low, lowCondition, unit));
    m_minTemperature = low;
}

QString PseudoColorBarWidget::paletteImagePath(int mode)
{
    const int index = mode >= 0 && mode < kPaletteCount ? mode : 0;
    return QStringLiteral(":/Editor/ColorMode/Images/ColorCode/") + QLatin1String(kPaletteImages[index]) +
           QStringLiteral(".png");
}

void PseudoColorBarWidget::setPseudoColorMode(int mode)
{
    m_pPseudoColorLabel->setScaledContents(true);
    const bool custom = mode >= 19 && mode <= 21;
    const qint64 shownKey = m_pPseudoColorLabel->pixmap(Qt::ReturnByValue).cacheKey();
    // A built-in palette still shown is not loaded again: its image is a
    // resource that cannot change, and loading looks it up on every
    // parameter change.
    if (!custom && mode == m_shownPalette && shownKey != 0 && shownKey == m_shownPaletteKey)
        return;
    QPixmap pixmap;
    if (custom)
        pixmap.load(LocationsSetting::tempFolder() + QStringLiteral("colorBar.png"));
    const bool builtIn = pixmap.isNull();
    if (builtIn)
        pixmap.load(paletteImagePath(mode));
    m_shownPalette = builtIn ? mode : -1;
    m_shownPaletteKey = pixmap.cacheKey();
    // Loaded images come from the pixmap cache: setting the one shown again
    // would only repaint the bar.
    if (!pixmap.isNull() && shownKey == pixmap.cacheKey())
        return;
    m_pPseudoColorLabel->setPixmap(pixmap);
}

void PseudoColorBarWidget::setPalettePixmap(const QPixmap &pixmap)
{
    m_pPseudoColorLabel->setScaledContents(true);
    m_pPseudoColorLabel->setPixmap(pixmap);
}

bool PseudoColorBarWidget::eventFilter(QObject *watched, QEvent *event)
{
    return QObject::eventFilter(watched, event);
}

void PseudoColorBarWidget::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!mime || !mime->hasUrls() || !areAllJpegUrls(mime->urls()))
        event->ignore();
    else
        event->accept();
    QWidget::dragEnterEvent(event);
}

void PseudoColorBarWidget::dragMoveEvent(QDragMoveEvent *event)
{
    event->accept();
    QWidget::dragMoveEvent(event);
}

void PseudoColorBarWidget::dropEvent(QDropEvent *event)
{
    QList<QUrl> urls = event->mimeData() ? event->mimeData()->urls() : QList<QUrl>();
    emit signalFilesBeDragedInPSCBar(urls);
    QWidget::dropEvent(event);
}

} // namespace Ovrana
