#ifndef TESTS_APP_UI_MATERIALTAKEDANALYZE_CANVAS_DROPFIXTURE_H
#define TESTS_APP_UI_MATERIALTAKEDANALYZE_CANVAS_DROPFIXTURE_H

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

// Dragging picture files onto a scene, as the window system delivers them.
namespace dropFixture {

// File URLs of the names in /pictures; without names the drag carries text.
inline QList<QUrl> fill(QMimeData &mime, const QStringList &names)
{
    QList<QUrl> urls;
    for (const QString &name : names)
        urls << QUrl::fromLocalFile(QStringLiteral("/pictures/") + name);
    if (urls.isEmpty())
        mime.setText(QStringLiteral("text"));
    else
        mime.setUrls(urls);
    return urls;
}

inline bool enterAccepted(QGraphicsScene *scene, QMimeData &mime, bool acceptedBefore)
{
    QGraphicsSceneDragDropEvent enter(QEvent::GraphicsSceneDragEnter);
    enter.setMimeData(&mime);
    enter.setAccepted(acceptedBefore);
    QCoreApplication::sendEvent(scene, &enter);
    return enter.isAccepted();
}

inline void drop(QGraphicsScene *scene, QMimeData &mime)
{
    QGraphicsSceneDragDropEvent event(QEvent::GraphicsSceneDrop);
    event.setMimeData(&mime);
    QCoreApplication::sendEvent(scene, &event);
}

} // namespace dropFixture

#endif // TESTS_APP_UI_MATERIALTAKEDANALYZE_CANVAS_DROPFIXTURE_H
