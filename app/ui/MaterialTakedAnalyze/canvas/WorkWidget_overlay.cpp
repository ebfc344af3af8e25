// The information overlay of the canvas: rule labels, extreme markers, the
// whole-picture markers and the small HTML table in the picture's corner.
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"

#include "app/control/takedMaterial/ArithmeticRule.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/frame/TabWindow.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/MeasureItem.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/CodeTables.h"
#include "senv/svc/util/LocaleText.h"
#include "senv/svc/util/UnitConversion.h"

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QTextDocument>

#include <algorithm>

namespace Ovrana {

namespace {

// The place marker takes finished row markup. Rows are built from the templates below, and each of
// them begins with a bare <tr>, which the row counting relies on.
const QString tableTemplate =
    QStringLiteral("<head></head><body style=\"color:rgba(255,255,255,0.7);font-size:14pt;\"><table>%1</table></body>");
const QString titleRowTemplate = QStringLiteral(
    "<tr><td colspan=\"%1\" style=\"font-size:16pt; font-weight:bold; color:rgba(255,255,255,1)\">%2</td></tr>");
const QString valueRowTemplate = QStringLiteral("<tr><td>%1 </td><td align=\"right\"> %2</td></tr>");
const QString unitTemplate = QStringLiteral(
    "<head><style type=\"text/css\">p{color:rgba(255,255,255,1);font-size:14pt;}</style></head><p>%1</p>");

// These numbers are passed to the diagram's setFeaturePoint as the index of the whole-picture
// marker.
enum FeaturePoint { MinimumPoint = 0, MaximumPoint = 1, CentrePoint = 2 };

// What the picture-wide switches and one rule's flags let through.
struct Shown
{
    // One flag per kind of value. The functions below fill these by position, so their order has
    // to stay the same as in those lists.
    bool max = false;
    bool min = false;
    bool average = false;
    bool difference = false;
    bool centre = false;
};

// Turns the picture-wide settings into flags, any nonzero number meaning on; the field named fifth
// supplies the centre switch.
Shown switchesOf(const OverlaySettings &s)
{
    return {s.showMax != 0, s.showMin != 0, s.showAverage != 0, s.showDifference != 0, s.fifth != 0};
}

Shown flagsOf(const RuleSettings &s)
{
    return {s.showMax != 0, s.showMin != 0, s.showAverage != 0, s.showDifference != 0, s.showCentre != 0};
}

// A value passes if the picture's switch and the rule's own flag are both on.
Shown both(const Shown &a, const Shown &b)
{
    return {a.max && b.max, a.min && b.min, a.average && b.average, a.difference && b.difference,
            a.centre && b.centre};
}

// Table text is HTML, so an angle bracket in the symbol is escaped there; marker captions take the
// symbol as it is.
QString symbolOf(int condition, bool html)
{
    const QString symbol = QString::fromStdString(conditionSymbol(condition));
    return html ? htmlEscapeAngles(symbol) : symbol;
}

// The values of one call: the display unit and the display frame.
struct OverlayValues
{
    int unit = 0;
    int width = 0;
    int height = 0;

    // Converts into the display unit, rounds to one decimal and puts the condition symbol in
    // front.
    QString temperature(float celsius, int condition, bool html) const
    {
        return symbolOf(condition, html) + localeDoubleText(convertTemperature(celsius, 0, unit, false), 'f', 1);
    }

    // Wrapped in a QVariant because callers pass an empty one where no marker is wanted.
    QVariant position(std::int32_t x, std::int32_t y) const
    {
        return QVariant(WorkWidget::perMilleToPixel(x, y, width, height));
    }
};

// Prints the number without converting it, unlike temperature(): buildInfoOverlay has already
// passed the display unit to the calls that work out differences and arithmetic results.
QString differenceText(float value, int condition, bool html)
{
    return symbolOf(condition, html) + localeFloatText(value, 'f', 1);
}

// Names come from picture files: escaped, so that they stay text.
QString titleRow(int colspan, const std::string &name)
{
    // Both strings go into one arg call, which fills the places in a single pass, so a rule named
    // "%2" is shown as written and not replaced by something else.
    return titleRowTemplate.arg(QString::number(colspan), QString::fromStdString(name).toHtmlEscaped());
}

QString valueRow(const QString &label, const QString &value)
{
    return valueRowTemplate.arg(label, value);
}

// Puts a second cell before the closing tag of the last row, so name and value share one line. The
// row has to contain a </tr>; an empty string must not be passed.
QString withValueCell(QString row, const QString &value)
{
    const int end = row.lastIndexOf(QStringLiteral("</tr>"));
    return row.insert(end, QStringLiteral("<td align=\"right\">") + value + QStringLiteral("</td>"));
}

QString averageAndDifferenceRows(const OverlayValues &values, const RuleResult &r, const Shown &on)
{
    QString rows;
    if (on.average)
        rows += valueRow(QStringLiteral("Average"), values.temperature(r.averageTemperature, r.averageCondition, true));
    if (on.difference)
        rows += valueRow(QStringLiteral("TempDiff"), differenceText(r.difference, r.differenceCondition, true));
    return rows;
}

// Gives one row for each arithmetic rule whose showInOverlay is set. Each row is a block of its
// own, so columnRows may start a new column between any two of them. buildInfoOverlay calls
// computeArithmeticRules before this.
QStringList arithmeticRows(IRTakedMaterial *picture)
{
    QStringList rows;
    for (const auto &entry : picture->arithmeticRules()) {
        ArithmeticRule *rule = entry.second;
        if (!rule || !rule->getSettings().showInOverlay)
            continue;
        const ArithmeticRuleResult result = rule->getResult();
        rows << withValueCell(titleRow(1, result.text), differenceText(result.value, result.resultExtra, true));
    }
    return rows;
}

// The size the overlay text item gives an HTML text: its document, in the
// application's font, laid out at its natural width.
QSizeF htmlSize(const QString &html)
{
    // No text width is set on the document, so lines do not wrap and the size is that of the
    // longest line and all rows.
    QTextDocument document;
    document.setDefaultFont(QGuiApplication::font());
    document.setHtml(html);
    return document.size();
}

// The scale at which a text of `size` fits a picture of width x height.
double fitScale(const QSizeF &size, int width, int height)
{
    // An empty text would divide by zero. Otherwise the tighter direction decides: 400 x 1200 in a
    // 640 x 480 picture gives the smaller of 1.6 and 0.4, so 0.4. Results above 1 are possible and
    // are used for comparison.
    if (size.width() <= 0 || size.height() <= 0)
        return 1.0;
    return std::min(width / size.width(), height / size.height());
}

// The rule blocks side by side in `columns` columns of about equal rows, in
// their order, a rule's rows never split.
QString columnRows(const QStringList &blocks, int columns)
{
    const QString rowStart = QStringLiteral("<tr>");
    int total = 0;
    // Counting <tr> gives the rows because the row templates begin with exactly that tag and rule
    // names are escaped, so a name cannot add one.
    for (const QString &block : blocks)
        total += block.count(rowStart);
    // Rounded up, so 31 rows in 3 columns allow 11 each and the last column takes the rest.
    const int perColumn = (total + columns - 1) / columns;
    QString rows = rowStart;
    QString column;
    int inColumn = 0;
    for (int i = 0; i < blocks.size(); ++i) {
        const int count = blocks.at(i).count(rowStart);
        // A block moves to a new column if it would pass the limit, but not when the column is
        // still empty, so a block longer than the limit is placed whole. With six blocks of 5 rows
        // and 2 columns the limit is 15: three fill the first column and the fourth opens the
        // second.
        if (inColumn > 0 && inColumn + count > perColumn) {
            rows += QStringLiteral("<td valign=\"top\"><table>") + column + QStringLiteral("</table></td>");
            column.clear();
            inColumn = 0;
        }
        column += blocks.at(i);
        inColumn += count;
    }
    // The loop writes out a column only when the next one begins, so the last is still pending
    // here.
    if (!column.isEmpty())
        rows += QStringLiteral("<td valign=\"top\"><table>") + column + QStringLiteral("</table></td>");
    return rows + QStringLiteral("</tr>");
}

// The table of the rule blocks. The picture shows it whole, shrunk when it
// does not fit (the scene does that); a long list of rules in one column
// down the picture's edge would shrink to an unreadable size, so it is
// flowed into the number of columns that keeps it largest within a picture
// of width x height beside the unit text.
QString tableText(const QStringList &blocks, const QString &unitText, int width, int height)
{
    // Without rows there is no table at all, not an empty frame around nothing.
    const QString rows = blocks.join(QString());
    if (rows.isEmpty())
        return QString();
    const QString single = tableTemplate.arg(rows);
    // Up to about a screen's height of rows stays one column.
    constexpr int LongTable = 24;
    // A single block cannot be spread, as its rows stay together, and an unknown picture size
    // gives nothing to fit against.
    if (blocks.size() < 2 || width <= 0 || height <= 0 || rows.count(QStringLiteral("<tr>")) <= LongTable)
        return single;
    // The unit text takes up width beside the table, so it is added to each candidate's width
    // before the scale is worked out.
    const double unitWidth = htmlSize(unitText).width();
    auto scaleOf = [&](const QString &html) {
        QSizeF size = htmlSize(html);
        size.rwidth() += unitWidth;
        return fitScale(size, width, height);
    };
    // A table already held back by the picture's width only gets smaller in
    // more columns.
    QSizeF size = htmlSize(single);
    // Compares height / picture height with width / picture width, multiplied out to avoid the
    // divisions. In a 640 x 480 picture, a table 200 high and 320 wide with its unit gives 128000
    // against 153600, so width is the limit and one column stays.
    if (size.height() * width <= (size.width() + unitWidth) * height)
        return single;
    QString best = single;
    double bestScale = scaleOf(single);
    // There is no use in more columns than blocks, and 12 caps the number of trial layouts.
    const int most = std::min<int>(blocks.size(), 12);
    for (int columns = 2; columns <= most; ++columns) {
        const QString html = tableTemplate.arg(columnRows(blocks, columns));
        const double scale = scaleOf(html);
        // Stops at the first column count that brings no gain, so later ones are not tried. Equal
        // scales stop too, which favours fewer columns.
        if (scale <= bestScale)
            break;
        best = html;
        bestScale = scale;
    }
    return best;
}

// A marker showing `value` with `caption`, or none for an invalid value. A
// marker keeps the caption it was added with, so one that gains or loses it
// is made again; one that stays as it is is not touched.
void setMarker(MeasureItem *item, int key, const QVariant &value, const QString &caption)
{
    const auto found = item->children().find(key);
    // True if the existing marker has no label but a caption comes, or has one and the caption is
    // empty. Then the marker is dropped, and setChild below adds it anew.
    if (found != item->children().end() && (found->second.label == nullptr) != caption.isEmpty())
        item->removeChild(key);
    item->setChild(key, value, caption);
}

} // namespace

void WorkWidget::updateInfoOverlay(int takedId)
{
    updateInfoOverlay(takedId, InternationalSetting().tempUnit());
}

// Sorts the picture into three cases. Types 2 and 3 with a usable picture are radiometric and get
// the full overlay; type 4 is shown without one; anything else empties the canvas. If there is no
// manager, nothing is changed.
void WorkWidget::updateInfoOverlay(int takedId, int unit)
{
    MaterialTakedManager *manager = findMaterialTakedManager();
    if (!manager)
        return;
    const PictureEntry entry = manager->materialTakedWithType(takedId);
    auto *picture = dynamic_cast<IRTakedMaterial *>(entry.picture);
    const bool radiometric = (entry.pictureType == 2 || entry.pictureType == 3) && picture;
    const bool shown = radiometric || entry.pictureType == 4;
    if (!shown) {
        ui.m_pInfraredDiagram->clearMeasureItems();
        ui.m_pInfraredDiagram->setImage(QImage());
    }
    // Decides whether a double click may switch to full screen, so it goes back to -1 when nothing
    // is shown.
    m_iCurrentTakedId = shown ? takedId : -1;
    if (TabWindow *window = analysisTabWindow()) {
        // Full screen is offered for any shown picture, while the global rule settings need a
        // radiometric one.
        if (QAction *fullScreen = window->getAction<TabWindow::ViewMenu>(1))
            fullScreen->setEnabled(shown);
        if (QAction *global = window->getAction<TabWindow::MeasurementMenu>(6)) {
            global->setVisible(true);
            global->setEnabled(radiometric);
        }
    }
    if (radiometric)
        buildInfoOverlay(picture, unit);
}

// Fills markers, labels and table according to the overlay position. Position 0 shows markers and
// names without values, position 1 writes temperatures at the markers and labels, and position 2
// collects them in the table. Any other position leaves the diagram's overlay as it stands. The
// picture must not be null.
void WorkWidget::buildInfoOverlay(IRTakedMaterial *picture, int unit)
{
    InfraredDiagram *diagram = ui.m_pInfraredDiagram;
    const int position = picture->getOverlayPosition();
    const Shown switches = switchesOf(picture->getOverlaySettings());
    const FrameGeometry geometry = picture->getFrameGeometry();
    OverlayValues values;
    values.unit = unit;
    values.width = geometry.word(10);
    values.height = geometry.word(11);
    // Both updates have to come before any result is read below, since the differences and
    // arithmetic values depend on the display unit.
    picture->updateRuleDifferences(values.unit);
    picture->computeArithmeticRules(values.unit);
    // Rule 0 holds the values for the whole picture. It may be missing, and then its markers and
    // rows are skipped.
    Rule *whole = picture->rule(0);
    RuleResult wholeResult;
    RuleSettings wholeSettings;
    if (whole) {
        whole->getResultValues(wholeResult);
        wholeSettings = whole->getSettings();
    }
    const QString unitText = unitTemplate.arg(temperatureUnitText(values.unit));
    // An invisible point is passed as an empty QVariant, which takes its marker away instead of
    // leaving the old one standing.
    auto featurePoint = [&](int index, bool visible, std::int32_t x, std::int32_t y, const QString &text) {
        diagram->setFeaturePoint(index, visible ? values.position(x, y) : QVariant(), text);
    };

    // The items with their rules; items without a rule are left alone.
    QList<QPair<MeasureItem *, Rule *>> items;
    for (MeasureItem *item : diagram->measureItems()) {
        if (Rule *rule = picture->rule(item->ruleId))
            items.append({item, rule});
    }

    if (position == 0) {
        if (whole) {
            const RuleResult &r = wholeResult;
            // In this position the picture's switches decide alone; the flags of the single rules
            // are not consulted.
            featurePoint(MinimumPoint, switches.min, r.minX, r.minY, QString());
            featurePoint(MaximumPoint, switches.max, r.maxX, r.maxY, QString());
            featurePoint(CentrePoint, switches.centre, r.centreX, r.centreY, QString());
        }
        // Empty texts remove the table and unit that another position may have left behind.
        diagram->setOverlayTexts(QString(), QString());
        for (const auto &pair : items) {
            MeasureItem *item = pair.first;
            Rule *rule = pair.second;
            item->setChild(MeasureItem::LabelKey, QString::fromStdString(rule->getSettings().name), QString());
            // A point is one pixel, so marking its hottest and coldest place would add nothing to
            // the label.
            if (rule->type() == Rule::Point)
                continue;
            RuleResult r;
            rule->getResultValues(r);
            item->setChild(MeasureItem::MaximumKey, switches.max ? values.position(r.maxX, r.maxY) : QVariant(),
                           QString());
            item->setChild(MeasureItem::MinimumKey, switches.min ? values.position(r.minX, r.minY) : QVariant(),
                           QString());
        }
        return;
    }
    if (position != 1 && position != 2)
        return;

    // The table and unit are set once at the end: setting them here as well
    // laid both out and repainted them twice on every re-measurement. Each
    // rule's rows form one block.
    QStringList blocks;
    QString rows;

    if (whole) {
        const RuleResult &r = wholeResult;
        const Shown flags = flagsOf(wholeSettings);
        const Shown on = both(switches, flags);
        if (position == 2) {
            // All three are cleared first and the ones in use set again below, so a marker left
            // from another position or switch does not remain.
            for (int index : {MinimumPoint, MaximumPoint, CentrePoint})
                diagram->setFeaturePoint(index, QVariant(), QString());
            const bool anySwitch = switches.max || switches.min || switches.average || switches.difference ||
                                   switches.centre;
            const bool anyFlag = flags.max || flags.min || flags.average || flags.difference || flags.centre;
            // The title is decided apart from the values: one switch and one flag are enough, even
            // if they belong to different values.
            if (anySwitch && anyFlag)
                rows += titleRow(2, wholeSettings.name);
            if (on.max) {
                rows += valueRow(QStringLiteral("Max"), values.temperature(r.maxTemperature, r.maxCondition, true));
                featurePoint(MaximumPoint, true, r.maxX, r.maxY, QString());
            }
            if (on.min) {
                rows += valueRow(QStringLiteral("Min"), values.temperature(r.minTemperature, r.minCondition, true));
                featurePoint(MinimumPoint, true, r.minX, r.minY, QString());
            }
            rows += averageAndDifferenceRows(values, r, on);
            if (on.centre) {
                rows += valueRow(QStringLiteral("Center"),
                                 values.temperature(r.centreTemperature, r.centreCondition, true));
                featurePoint(CentrePoint, true, r.centreX, r.centreY, QString());
            }
        } else {
            // Here the temperature is the marker's caption, in plain text without HTML escaping,
            // instead of a table row.
            featurePoint(MaximumPoint, on.max, r.maxX, r.maxY,
                         on.max ? values.temperature(r.maxTemperature, r.maxCondition, false) : QString());
            featurePoint(MinimumPoint, on.min, r.minX, r.minY,
                         on.min ? values.temperature(r.minTemperature, r.minCondition, false) : QString());
            featurePoint(CentrePoint, switches.centre, r.centreX, r.centreY,
                         switches.centre ? values.temperature(r.centreTemperature, r.centreCondition, false)
                                         : QString());
            // Average and difference belong to no single pixel and so have no marker to sit at;
            // they go into the table even in this position.
            if ((switches.average || switches.difference) && (flags.average || flags.difference)) {
                rows += titleRow(2, wholeSettings.name);
                rows += averageAndDifferenceRows(values, r, on);
            }
        }
    }
    // Closes the rows gathered so far as one block and empties the buffer for the next rule. Rules
    // that gave no rows leave no empty block, which would upset the block count in tableText.
    auto endBlock = [&blocks, &rows] {
        if (!rows.isEmpty())
            blocks << rows;
        rows.clear();
    };
    endBlock();

    for (const auto &pair : items) {
        MeasureItem *item = pair.first;
        Rule *rule = pair.second;
        const RuleSettings settings = rule->getSettings();
        RuleResult r;
        rule->getResultValues(r);
        const Shown flags = flagsOf(settings);
        const Shown on = both(switches, flags);
        const QString name = QString::fromStdString(settings.name);
        const bool isPoint = rule->type() == Rule::Point;
        // A point has one temperature, so any of the three values being on is enough to show it,
        // and it is read from the average.
        const bool pointValue = on.max || on.min || on.average;
        // Markers are set once to what they show: removing and adding them
        // again repainted every rule on each re-measurement.
        if (position == 2) {
            item->setChild(MeasureItem::LabelKey, name, QString());
            if (isPoint) {
                // Removes extreme markers, which a point does not carry.
                item->setChild(MeasureItem::MaximumKey, QVariant(), QString());
                item->setChild(MeasureItem::MinimumKey, QVariant(), QString());
                QString row;
                if ((switches.max || switches.min || switches.average) && (flags.max || flags.min || flags.average))
                    row = titleRow(1, settings.name);
                // The value joins the name in one row. The test for an empty row matters, because
                // withValueCell needs a closing tag to insert before.
                if (pointValue && !row.isEmpty())
                    row = withValueCell(row, values.temperature(r.averageTemperature, r.averageCondition, true));
                rows += row;
            } else {
                if ((switches.max || switches.min || switches.average || switches.difference) &&
                    (flags.max || flags.min || flags.average || flags.difference))
                    rows += titleRow(2, settings.name);
                if (on.max)
                    rows += valueRow(QStringLiteral("Max"), values.temperature(r.maxTemperature, r.maxCondition, true));
                // No caption, as the temperature is already in the table; setMarker makes a marker
                // anew if it still has the caption of position 1.
                setMarker(item, MeasureItem::MaximumKey, on.max ? values.position(r.maxX, r.maxY) : QVariant(),
                          QString());
                if (on.min)
                    rows += valueRow(QStringLiteral("Min"), values.temperature(r.minTemperature, r.minCondition, true));
                setMarker(item, MeasureItem::MinimumKey, on.min ? values.position(r.minX, r.minY) : QVariant(),
                          QString());
                rows += averageAndDifferenceRows(values, r, on);
            }
        } else if (isPoint) {
            item->setChild(MeasureItem::MaximumKey, QVariant(), QString());
            item->setChild(MeasureItem::MinimumKey, QVariant(), QString());
            const QString text =
                pointValue ? values.temperature(r.averageTemperature, r.averageCondition, false) : QString();
            item->setChild(MeasureItem::LabelKey, name, text);
        } else {
            // The average has no pixel of its own, so it is written with the label, marked by the
            // Greek mu.
            const QString text =
                on.average ? QStringLiteral("\u03bc=") + values.temperature(r.averageTemperature, r.averageCondition, false)
                           : QString();
            item->setChild(MeasureItem::LabelKey, name, text);
            setMarker(item, MeasureItem::MaximumKey, on.max ? values.position(r.maxX, r.maxY) : QVariant(),
                      on.max ? values.temperature(r.maxTemperature, r.maxCondition, false) : QString());
            setMarker(item, MeasureItem::MinimumKey, on.min ? values.position(r.minX, r.minY) : QVariant(),
                      on.min ? values.temperature(r.minTemperature, r.minCondition, false) : QString());
        }
        // Coloured on each pass from the result just read, so an alarm that starts or ends shows
        // at once.
        item->setColor(itemColorOf(settings, r));
        // In position 1 the rules add no rows, so this leaves the blocks unchanged.
        endBlock();
    }

    // Arithmetic results come after the measured rules, in position 1 as well as 2.
    blocks += arithmeticRows(picture);
    diagram->setOverlayTexts(tableText(blocks, unitText, values.width, values.height), unitText);
}

} // namespace Ovrana
