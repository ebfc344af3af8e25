/*
 * Shows progress over another widget in one of two forms that exclude each other: a counted bar or
 * an animation. For a counted run the total and the text are set first, then each setProgress
 * recomputes the percentage through refreshBar. Reaching the total resets the counters, so the
 * next run has to set its total and text again. setBusy swaps the two forms without touching the
 * counters, and showOverParent brings the overlay up at its parent's size.
 */
#include "app/report/editor/ProgressWidget.h"

#include "app/frame/FrameResources.h"
#include "platform/tesselcontrol/CIconTextProgressBar.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>

namespace Ovrana {

using TesselControl::CIconTextProgressBar;

ProgressWidget::ProgressWidget(QWidget *parent)
    : QWidget(parent)
{
    initFrameResources();
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ProgressWidget"));
    resize(775, 474);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setMinimumSize(0, 0);
    m_frame->setMaximumSize(500, 150);
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setFrameShadow(QFrame::Raised);
    grid->addWidget(m_frame, 0, 0, 1, 1);

    m_verticalLayout = new QVBoxLayout(m_frame);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(6);
    m_verticalLayout->setContentsMargins(11, 11, 11, 11);
    m_verticalLayout->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    m_bar = new CIconTextProgressBar(m_frame);
    m_bar->setObjectName(QStringLiteral("pProgressBar"));
    m_bar->setFixedSize(300, 24);
    m_bar->setValue(0);
    m_bar->setTextVisible(true);
    m_bar->setInvertedAppearance(false);
    m_bar->setTextDirection(QProgressBar::TopToBottom);
    m_verticalLayout->addWidget(m_bar, 0, Qt::AlignHCenter);
    m_bar->setRadius(CIconTextProgressBar::RadiusRound);
    m_bar->setPercentage(0.0f);
    m_bar->setTextPos(CIconTextProgressBar::TextCenter);

    // The label that plays the movie does not own it, so the overlay is its parent. It stays
    // stopped until setBusy(true).
    m_movie = new QMovie(QStringLiteral(":/Editor/Images/loading.gif"), QByteArray(), this);
    m_movie->setScaledSize(QSize(100, 110));
    m_loadingLabel = new QLabel(m_frame);
    m_loadingLabel->setObjectName(QStringLiteral("pLoadingLabel"));
    m_loadingLabel->setFixedSize(100, 110);
    m_verticalLayout->addWidget(m_loadingLabel);
    m_loadingLabel->setMovie(m_movie);
    m_loadingLabel->hide();

    // Translucent dark layer: the covered widget shows through.
    setAutoFillBackground(true);
    // The automatic background fill paints with the palette's Window colour; black with alpha 180
    // of 255 covers about 71 percent.
    QPalette shade = palette();
    shade.setColor(QPalette::Window, QColor(0, 0, 0, 180));
    setPalette(shade);
    // Hidden explicitly, so showing the parent does not bring the overlay up with it.
    hide();
}

ProgressWidget::~ProgressWidget() = default;

void ProgressWidget::setTotal(int total)
{
    m_total = total;
}

int ProgressWidget::total() const
{
    return m_total;
}

void ProgressWidget::setText(const QString &text)
{
    m_text = text;
}

QString ProgressWidget::text() const
{
    return m_text;
}

// The count is absolute, not an increment. After the call progress() may read 0 instead of the
// value passed, because refreshBar resets the state at the end of a run or without a total.
void ProgressWidget::setProgress(int progress)
{
    m_progress = progress;
    refreshBar();
}

int ProgressWidget::progress() const
{
    return m_progress;
}

// Leaves total, count and text alone, so a counted run can go on after a busy phase. The movie
// runs only while its label is the visible form.
void ProgressWidget::setBusy(bool busy)
{
    if (busy) {
        m_loadingLabel->show();
        m_bar->hide();
        m_movie->start();
        return;
    }
    m_loadingLabel->hide();
    m_bar->show();
    m_movie->stop();
    m_bar->setProgressBarBusyState(false);
}

void ProgressWidget::showOverParent()
{
    show();
    // The size is copied once and fixed; a later resize of the parent is followed only by another
    // call. Without a parent the overlay keeps its own size.
    if (QWidget *cover = parentWidget())
        setFixedSize(cover->size());
    m_bar->setTextPos(CIconTextProgressBar::TextCenter);
}

// Clears the run and returns to the bar form, but does not touch the percentage drawn in the bar,
// so a finished run keeps showing its last value.
void ProgressWidget::reset()
{
    m_total = 0;
    m_progress = 0;
    m_text.clear();
    setBusy(false);
}

void ProgressWidget::resetAndHide()
{
    reset();
    // Shown again for the next run, the bar starts from zero, not from where
    // this one ended.
    m_bar->setPercentage(0.0f);
    hide();
}

CIconTextProgressBar *ProgressWidget::progressBar() const
{
    return m_bar;
}

QLabel *ProgressWidget::loadingLabel() const
{
    return m_loadingLabel;
}

QMovie *ProgressWidget::movie() const
{
    return m_movie;
}

void ProgressWidget::refreshBar()
{
    // A zero total means no counted run: a stray count only clears the state.
    if (m_total == 0) {
        reset();
        return;
    }
    // With a total of 8 and a count of 3 this gives 37.5, and the text reads "37.50%". Converting
    // to double before dividing keeps the fraction that an integer division would drop.
    const double percent = double(m_progress) / double(m_total) * 100.0;
    const QString percentText = QStringLiteral("%1%").arg(percent, 0, 'f', 2);
    m_bar->setPercentage(float(percent));
    // With an empty text the bar's custom text is not updated, only its percentage.
    if (!m_text.isEmpty())
        m_bar->setCustomText(m_text + QLatin1Char(' ') + percentText);
    // Comes last, since reset clears the total and the text that the lines above still need. The
    // total is 0 afterwards, so a further setProgress without a new setTotal ends in the branch at
    // the top.
    if (m_progress >= m_total)
        reset();
}

} // namespace Ovrana
