#include "app/frame/CoverPage.h"

#include "platform/tesselcontrol/CRoundProgressBar.h"
#include "senv/svc/task/BackgroundWorkGroup.h"

#include <QGridLayout>
#include <QPointer>
#include <QSpacerItem>
#include <QTimer>

namespace Ovrana {

namespace {

constexpr int hideDelayMs = 500;

// The task and the job that runs it may both report; the first one counts.
void reportStartOnce(QFutureInterface<void> &interface)
{
    if (!interface.isStarted())
        interface.reportStarted();
}

void reportEndOnce(QFutureInterface<void> &interface)
{
    if (!interface.isFinished())
        interface.reportFinished();
}

} // namespace

CoverPage::CoverPage(QWidget *parent)
    : QWidget(parent)
{
    setupUi();
    setAutoFillBackground(true);
    QPalette sheet = palette();
    sheet.setColor(QPalette::Window, QColor(0, 0, 0, 180));
    setPalette(sheet);
    setWindowModality(Qt::ApplicationModal);
    hide();

    connect(&m_watcher, &QFutureWatcherBase::started, this, [this] { m_progressBar->setPercentage(0.0f); });
    connect(&m_watcher, &QFutureWatcherBase::progressValueChanged, this,
            [this](int value) { m_progressBar->setPercentage(float(value)); });
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &CoverPage::onWatcherFinished);
}

CoverPage::~CoverPage()
{
    m_watcher.disconnect();
    m_watcher.setFuture(QFuture<void>());
}

void CoverPage::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Ui_CoverPageClass"));
    resize(592, 601);
    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setSpacing(6);
    m_gridLayout->setContentsMargins(11, 11, 11, 11);
    m_gridLayout->addItem(new QSpacerItem(20, 155, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    m_gridLayout->addItem(new QSpacerItem(150, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    m_progressBar = new TesselControl::CRoundProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setFixedSize(256, 256);
    m_gridLayout->addWidget(m_progressBar, 1, 1);
    m_gridLayout->addItem(new QSpacerItem(150, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    m_gridLayout->addItem(new QSpacerItem(20, 154, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
}

QFuture<void> CoverPage::runTask(std::function<void()> task)
{
    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance();
    if (m_busy.load() || !pool || !task)
        return QFuture<void>();

    auto interface = std::make_shared<QFutureInterface<void>>(QFutureInterfaceBase::NoState);
    interface->setProgressRange(0, 100);
    {
        QMutexLocker lock(&m_interfaceMutex);
        m_interface = interface;
    }
    m_busy.store(true);
    // The job reports on the task's own future, never through the cover: a
    // task still ending as the program quits outlives its window.
    pool->enqueue([interface, task = std::move(task)] {
        reportStartOnce(*interface);
        task();
        reportEndOnce(*interface);
    });

    // setFuture drops the notifications of the previous task still queued,
    // so none of them reaches the new one.
    const QFuture<void> future = interface->future();
    m_watcher.setFuture(future);
    if (QWidget *owner = parentWidget())
        setFixedSize(owner->size());
    show();
    raise();
    return future;
}

void CoverPage::onWatcherFinished()
{
    m_progressBar->setPercentage(100.0f);
    m_busy.store(false);
    const QPointer<CoverPage> self(this);
    QTimer::singleShot(hideDelayMs, this, [self] {
        // A task taken on in the meantime keeps the cover.
        if (self && !self->m_busy.load())
            self->hide();
    });
}

std::shared_ptr<QFutureInterface<void>> CoverPage::currentInterface() const
{
    QMutexLocker lock(&m_interfaceMutex);
    return m_interface;
}

void CoverPage::reportStarted()
{
    const auto interface = currentInterface();
    if (m_busy.load() && interface)
        reportStartOnce(*interface);
}

void CoverPage::reportFinished()
{
    const auto interface = currentInterface();
    if (m_busy.load() && interface)
        reportEndOnce(*interface);
}

void CoverPage::setProgress(unsigned int value)
{
    const auto interface = currentInterface();
    if (!interface)
        return;
    if (value <= 100)
        interface->setProgressValue(int(value));
    else if (m_busy.load())
        reportEndOnce(*interface);
}

void CoverPage::addProgress(unsigned int step)
{
    const auto interface = currentInterface();
    if (!m_busy.load() || !interface)
        return;
    unsigned int value = unsigned(interface->progressValue()) + step;
    if (value > 100)
        value = 100;
    interface->setProgressValue(int(value));
}

int CoverPage::progress() const
{
    const auto interface = currentInterface();
    return m_busy.load() && interface ? interface->progressValue() : 0;
}

bool CoverPage::isBusy() const
{
    return m_busy.load();
}

} // namespace Ovrana
