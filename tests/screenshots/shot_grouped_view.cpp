// The grouped library view: pictures of three shoot days in date groups,
// one group fully and one partly checked, with a rubber band being dragged.
#include "ScreenshotRegistry.h"

#include "LibraryShotApp.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/material/MaterialManager.h"
#include "app/ui/materialsMgmt/viewWidget/MouseDragCoverWidget.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"

#include <QDateTime>
#include <QMouseEvent>

// Builds a library of nine coloured pictures, loads it through the managers into a list model and
// shows that model in the grouped view, then stages a half-finished mouse drag over it. The
// database rows have to be complete before the managers load, and the model needs its collection
// before thumbnails can be awaited. Checks are set by picture id, so the ids gathered while
// filling the library are used again later. The drag is made of a press and a move without a
// release, which leaves the rubber band on screen for the capture.
static ScreenshotRegistration groupedViewShot("grouped_view", [](int argc, char **argv, const QString &out) {
    return runInLibraryApp(argc, argv, [&out]() {
        LibraryFixture fixture;
        if (!fixture.reset())
            return 1;
        // Day, hour, colour of the picture.
        const struct
        {
            int day;
            int hour;
            QColor color;
        } pictures[] = {{17, 9, QColor(230, 90, 40)},  {17, 10, QColor(250, 170, 30)}, {17, 11, QColor(200, 40, 60)},
                        {17, 12, QColor(240, 200, 80)}, {12, 8, QColor(60, 120, 220)},  {12, 14, QColor(90, 60, 200)},
                        {3, 9, QColor(40, 170, 120)},   {3, 10, QColor(20, 110, 160)},  {3, 16, QColor(150, 200, 60)}};
        std::vector<int> ids;
        int i = 0;
        for (const auto &picture : pictures) {
            // The counter is raised first and padded with zeros to four digits, so the names run
            // from IR_0001.jpg to IR_0009.jpg.
            const QString name = QStringLiteral("IR_%1.jpg").arg(++i, 4, 10, QLatin1Char('0'));
            const QString path = fixture.writeJpeg(name, QSize(360, 272), picture.color);
            // The time is built in the local time zone, so the pictures fall on the intended
            // calendar days wherever the shot is run.
            const qint64 shot = QDateTime(QDate(2024, 5, picture.day), QTime(picture.hour, 0)).toSecsSinceEpoch();
            const int id = fixture.addPicture(path, 1, shot, name, false);
            // These columns are set directly in the table, using the id from addPicture() as the
            // row id. It must happen before loadMaterials() below.
            fixture.sql("UPDATE materials SET type = 4, color = 1, annotation_flag = 4 WHERE rowid = ?", {id});
            // The ids keep the order of the table above: ids[4] and ids[5] are the two pictures of
            // 12 May, and ids[7] is the middle one of 3 May.
            ids.push_back(id);
        }
        auto *materials = new Ovrana::MaterialManager();
        auto *collections = new Ovrana::CollectionManager();
        if (!materials->loadMaterials() || !collections->loadCollections())
            return 1;

        Ovrana::MaterialInfoListModel model;
        model.setCurrentCollection(collections->getAllCollection());
        waitForThumbnails(model);

        Ovrana::ViewWidget view;
        view.init();
        // Style sheets write the namespace separator as two hyphens, so Ovrana--ViewWidget matches
        // the class Ovrana::ViewWidget.
        view.setStyleSheet("Ovrana--ViewWidget, QScrollArea, QScrollArea > QWidget > QWidget, QListView "
                           "{ background: #1A1F26; border: none; } QLabel, QCheckBox { color: #D8DEE6; } "
                           "QPushButton#foldBtn { background: transparent; border: none; } "
                           "QScrollBar:vertical { background: #1A1F26; width: 8px; } "
                           "QScrollBar::handle:vertical { background: #3A424D; border-radius: 4px; }");
        view.setSourceModel(&model, 0);
        // The 12 May group all checked, one picture of 3 May.
        model.setCheckStates(Qt::Checked, {ids[4], ids[5], ids[7]});
        view.resize(860, 940);
        view.show();
        LibraryFixture::settle();

        // The cover is created after its parent is already visible, so it needs its own show(). It
        // takes the container's full rectangle and is raised above its siblings to lie over the
        // groups.
        auto *cover = new Ovrana::MouseDragCoverWidget(view.groupContainerWidget());
        cover->setGeometry(view.groupContainerWidget()->rect());
        cover->show();
        cover->raise();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(120, 150), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(cover, &press);
        // A move event names no button as its cause, but lists the left one as still held, which
        // marks it as a drag. From (120,150) to (560,330) the band spans 440 by 180 pixels.
        QMouseEvent move(QEvent::MouseMove, QPointF(560, 330), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cover, &move);
        // The forwarded press selects a picture; keep the chosen checks.
        LibraryFixture::settle();
        model.setCheckStateOfIds(Qt::Checked, {ids[4], ids[5], ids[7]});
        return saveWidgetShot(&view, out) ? 0 : 1;
    });
});
