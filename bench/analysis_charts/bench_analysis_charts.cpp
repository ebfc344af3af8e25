// Times of the analysis charts: a histogram of a 640 x 480 rule and a curve
// of 2048 samples, with the track cursor, beside one 60 Hz frame (16.7 ms).
#include "app/ui/MaterialTakedAnalyze/chart/CurveViewer.h"
#include "app/ui/MaterialTakedAnalyze/chart/CurveWidget.h"
#include "app/ui/MaterialTakedAnalyze/chart/FreqHistogramWidget.h"
#include "platform/chartkit/XYChart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <cmath>
#include <cstdio>

int main(int argc, char **argv)
{
    // This must come before QApplication, which picks its platform plugin when constructed. A
    // platform set by the caller is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    constexpr double frameMs = 1000.0 / 60;
    constexpr int rounds = 20;

    std::vector<double> samples(640 * 480);
    // The 307200 samples swing between about 5 and 36, with a small sawtooth of up to 0.96 on top
    // of the sine.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 20 + 15 * std::sin(double(i) * 0.001) + double(i % 97) * 0.01;
    Ovrana::FreqHistogramWidget histogram;
    histogram.resize(380, 350);
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < rounds; ++r) {
        histogram.setTemperatures(samples);
        // Rendering explicitly puts the drawing inside the timed loop, rather than leaving it to a
        // later repaint.
        histogram.chart()->makeImage();
    }
    const double histogramMs = timer.nsecsElapsed() / 1e6 / rounds;

    Ovrana::CurveWidget curve;
    curve.resize(380, 350);
    curve.show();
    Ovrana::CurveSeriesData data;
    // The argument reaches 20.47, so the curve shows a little over three periods between 25 and
    // 35.
    for (int i = 0; i < 2048; ++i)
        data.values.push_back(30 + 5 * std::sin(i * 0.01));
    timer.restart();
    for (int r = 0; r < rounds; ++r) {
        curve.setCurve(data);
        curve.viewer()->getChart()->makeImage();
    }
    const double curveMs = timer.nsecsElapsed() / 1e6 / rounds;

    constexpr int moves = 200;
    timer.restart();
    for (int m = 0; m < moves; ++m) {
        // The x position steps by 7 and wraps within 40 to 329: move 42 gives 294 % 290 = 4, so x
        // = 44. No two successive moves share a position.
        QMouseEvent move(QEvent::MouseMove, QPointF(40 + (m * 7) % 290, 150), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // sendEvent returns after the handler has run, so its work is timed. Anything the handler
        // leaves to the event loop is not, as no loop runs here.
        QApplication::sendEvent(curve.viewer(), &move);
    }
    const double moveMs = timer.nsecsElapsed() / 1e6 / moves;

    std::printf("histogram of %zu samples, setTemperatures + render: %8.2f ms (frame %.1f ms)\n", samples.size(),
                histogramMs, frameMs);
    std::printf("curve of 2048 samples, setCurve + render:           %8.2f ms (frame %.1f ms)\n", curveMs, frameMs);
    std::printf("track-cursor move on the curve:                     %8.2f ms (frame %.1f ms)\n", moveMs, frameMs);
    return 0;
}
