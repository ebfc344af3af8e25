/*
 * Writes the temperatures of a picture and of its rules as a CSV file in the user's units. write()
 * opens a MatrixCsvFile, writeMatrixFile fills it with headings, parameters, statistics and
 * matrices, and finish() either commits the whole file or drops it. Pictures of type 3 hold greys
 * that are converted with the thermal parameters first; for type 2 the values are taken as
 * Celsius. Write errors are remembered inside the file object, so the writing code checks only for
 * missing data.
 */
#include "app/ui/MaterialTakedAnalyze/MatrixCsvExport.h"

#include "app/control/algo/BatchConvertRecord.h"
#include "app/control/algo/PicTempAnlyzAlgo.h"
#include "app/control/takedMaterial/HotPicTakedMaterial.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "platform/atomicfile/AtomicFileWriter.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/FileHelpers.h"
#include "senv/svc/util/UnitConversion.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <cmath>
#include <cstring>

namespace Ovrana {

namespace {

// Numbers go out with '.' and no grouping whatever the locale: a comma
// locale would split the columns.
QByteArray number(double value, int decimals)
{
    // A value that could not be computed leaves its cell empty.
    if (!std::isfinite(value))
        return QByteArray();
    // QByteArray::number ignores the locale, so 36.5 with one decimal is "36.5" everywhere.
    return QByteArray::number(value, 'f', decimals);
}

// Labels are written as they read, a '%' included.
QByteArray label(const QString &text)
{
    return text.toLocal8Bit();
}

// The file is assembled beside its target and replaces it only when every
// piece was written; the matrices go through a scratch file that the shared
// matrix writer appends to.
class MatrixCsvFile
{
public:
    explicit MatrixCsvFile(const QString &path)
        : m_out(path)
    {
    }

    // The scratch file is opened only after the output could be; QTemporaryFile removes it from
    // the disk when this object goes.
    bool open() { return m_out.open() && m_scratch.open(); }

    void text(const QByteArray &bytes)
    {
        // After the first failed write all further pieces are skipped, so callers need not test
        // each call; finish() reports the failure.
        if (m_ok)
            m_ok = m_out.write(bytes);
    }

    // Appends one matrix. An empty size writes nothing and does not count as a failure.
    void matrix(const float *values, int columns, int rows)
    {
        if (!m_ok || columns <= 0 || rows <= 0)
            return;
        // The shared writer appends by file name, so the scratch file is emptied first; otherwise
        // the previous matrix would be copied out again. Going back to the start lets readAll see
        // the text from its beginning.
        m_ok = m_scratch.resize(0)
               && appendFloatMatrixCsv(values, columns, rows, m_scratch.fileName().toStdString())
               && m_scratch.seek(0);
        if (m_ok)
            m_ok = m_out.write(m_scratch.readAll());
    }

    // Replaces the target when `complete` and every write succeeded; a
    // failed export leaves no partial file and an older one intact.
    MatrixCsvExport::Failure finish(bool complete)
    {
        if (!complete || !m_ok) {
            m_out.cancel();
            // A failed write outranks missing data: when both happen, the caller hears
            // CannotWrite.
            return m_ok ? MatrixCsvExport::NoTemperatures : MatrixCsvExport::CannotWrite;
        }
        return m_out.commit() ? MatrixCsvExport::NoFailure : MatrixCsvExport::CannotWrite;
    }

private:
    atomicfile::AtomicFileWriter m_out;
    QTemporaryFile m_scratch;
    // Once false it stays false for the life of the object.
    bool m_ok = true;
};

// The Celsius values of a radiometric picture in the display unit.
struct Units
{
    // The defaults are the units the values are held in, so with them the conversion is from a
    // unit to itself.
    int temperature = InternationalSetting::Celsius;
    int length = InternationalSetting::Meter;

    QByteArray temperatureText(float celsius, int decimals) const
    {
        return number(convertTemperature(celsius, InternationalSetting::Celsius, temperature, false), decimals);
    }
    QByteArray lengthText(float metres, int decimals) const
    {
        return number(convertLength(metres, InternationalSetting::Meter, length), decimals);
    }
};

// Greys converted with the given thermal values; false when the library fails.
bool convertGreys(PicTempAnlyzAlgo *convert, const MeasureParameters &parameters, float emissivity, float distance,
                  float reflected, const std::vector<double> &greys, std::vector<float> &out)
{
    // Emissivity, distance and reflected temperature come from the caller, because a rule has its
    // own; ambient temperature, humidity and the conversion settings are those of the picture in
    // both cases.
    BatchConvertRecord batch;
    batch.grayValues.reserve(greys.size());
    // The fraction is cut off and the low 16 bits are kept: 300.7 goes in as 300.
    for (double grey : greys)
        batch.grayValues.push_back(std::uint16_t(std::int64_t(grey) & 0xFFFF));
    batch.p1 = parameters.ambientTemperature;
    batch.p2 = reflected;
    batch.p3 = parameters.humidity;
    batch.p4 = distance;
    batch.p5 = emissivity;
    batch.unused = 0;
    batch.flag = parameters.conversionFlag;
    batch.p6 = parameters.conversionValue;
    // On failure `out` keeps what it had; it is swapped only after a successful conversion.
    if (!convert->batchPointTemperature(batch))
        return false;
    out.swap(batch.temperatures);
    return true;
}

// The heading stands in the first column, each name in the third and its value in the fourth,
// which is why rows after the first begin with two commas. The last piece leaves such a row begun,
// and the caller's line end closes it.
void writeStatistics(MatrixCsvFile &file, const RuleResult &result, const Units &units, int averageDecimals)
{
    file.text(label(WorkAreaWidget::tr("Statistical")) + ":,,");
    file.text(label(WorkAreaWidget::tr("MBfYlXQMiYrxAKkNAH")) + ":," + units.temperatureText(result.averageTemperature, averageDecimals)
              + "\n,,");
    file.text(label(WorkAreaWidget::tr("TheMinimumValue")) + ":," + units.temperatureText(result.minTemperature, 1) + "\n,,");
    file.text(label(WorkAreaWidget::tr("TheMaximum")) + ":," + units.temperatureText(result.maxTemperature, 1) + "\n,,");
}

// Turns a coordinate in thousandths of the picture into a pixel index, with the fraction cut off:
// 333 of a width of 640 is 213.12 and gives 213.
int nearestPixel(std::int32_t perMille, int size)
{
    return int(std::floor(perMille / 1000.0 * size - 0.5 + 0.5));
}

// Returns false when data is missing or cannot be converted. What was written up to then is
// dropped by finish(), so one bad rule loses the whole export, not just its own block.
bool writeMatrixFile(MatrixCsvFile &file, IRTakedMaterial *picture, int pictureType, const QString &path,
                     const ExportTempMatrix::OptionRecord &option)
{
    Units units;
    // The units are read once, so headings and values agree through the whole file.
    InternationalSetting international;
    units.temperature = international.tempUnit();
    units.length = international.lengthUnit();

    file.text(label(WorkAreaWidget::tr("FilePath")) + ":," + path.toLocal8Bit() + ",\n\n");
    const std::map<int, Rule *> rules = picture->rules();
    // Rule 0 stands for the whole picture: its pixels fill the global matrix, and the loop over
    // the drawn rules leaves it out.
    Rule *whole = rules.count(0) ? rules.at(0) : nullptr;
    if (!whole)
        return false;
    const QString temperatureUnit = units.temperature == InternationalSetting::Kelvin ? WorkAreaWidget::tr("xYyCxaTr")
                                    : units.temperature == InternationalSetting::Fahrenheit
                                        ? WorkAreaWidget::tr("DegreeF")
                                        : WorkAreaWidget::tr("DegreeC");
    file.text(label(WorkAreaWidget::tr("TemperatureMeasurementUnit")) + " ," + label(temperatureUnit) + "\n");
    file.text(label(WorkAreaWidget::tr("FromTheUnittJoCGSKnIx")) + " ,"
              + label(units.length == InternationalSetting::Feet ? WorkAreaWidget::tr("Feet") : WorkAreaWidget::tr("M"))
              + "\n\n");

    const MeasureParameters parameters = picture->getMeasureParameters();
    // A converter marks the grey path: where it is set, pixels are converted below, and where it
    // is null they are used as temperatures.
    PicTempAnlyzAlgo *convert = pictureType == 3 ? picture->tempConvertAlgo() : nullptr;
    const int averageDecimals = pictureType == 3 ? 1 : 2;
    const FrameGeometry geometry = picture->getFrameGeometry();
    const int width = geometry.word(10);
    const int height = geometry.word(11);

    // The global part and the rule part are independent; with both switched off, the file holds
    // just its headings and still counts as complete.
    if (option.globalMatrix) {
        if (option.tempInfo) {
            file.text(label(WorkAreaWidget::tr("Global")) + "\n");
            file.text(label(WorkAreaWidget::tr("Parameter")) + ":,,");
            file.text(label(WorkAreaWidget::tr("Emissivity")) + ":," + number(parameters.emissivity, 2) + "\n,,");
            file.text(label(WorkAreaWidget::tr("ReflectingTheTemperaLWgPJKU")) + ":,"
                      + units.temperatureText(parameters.reflectedTemperature, 1) + "\n,,");
            file.text(label(WorkAreaWidget::tr("Distance")) + ":," + units.lengthText(parameters.distance, 1) + "\n,,");
            file.text(label(WorkAreaWidget::tr("TheEnvironmentTemperCOFDvJQz")) + ":,"
                      + units.temperatureText(parameters.ambientTemperature, 1) + "\n,,");
            file.text(label(WorkAreaWidget::tr("Humidity")) + ":," + number(parameters.humidity, 1) + "\n");
        }
        file.text("\n");
        RuleResult wholeResult;
        // Fetched even when no statistics are wanted, because the pixels are needed for the
        // matrix.
        whole->getResult(wholeResult);
        if (option.picInfo)
            writeStatistics(file, wholeResult, units, averageDecimals);
        file.text("\n");

        std::vector<float> values;
        int columns = 0, rows = 0;
        if (convert) {
            if (!convertGreys(convert, parameters, parameters.emissivity, parameters.distance,
                              parameters.reflectedTemperature, wholeResult.pixels, values))
                return false;
            columns = width;
            rows = height;
        } else if (auto *camera = dynamic_cast<HotPicTakedMaterial *>(picture)) {
            const TakedDataBlock map = camera->getTemperatureMap();
            // Bytes that do not make up a full float at the end are left out: 10 bytes give 2
            // values.
            values.resize(map.bytes.size() / sizeof(float));
            if (!values.empty())
                std::memcpy(values.data(), map.bytes.data(), values.size() * sizeof(float));
            columns = map.width;
            rows = map.height;
        }
        // A picture without temperatures has no matrix to export.
        if (columns <= 0 || rows <= 0 || std::size_t(columns) * std::size_t(rows) > values.size())
            return false;
        // Converted in place, so the statistics and the matrix of one file are in the same unit.
        for (float &value : values)
            value = float(convertTemperature(value, InternationalSetting::Celsius, units.temperature, false));
        file.matrix(values.data(), columns, rows);
        file.text("\n");
    }

    if (option.ruleMatrix) {
        // The map is sorted by key, so the rules come out in ascending order of their numbers.
        for (const auto &entry : rules) {
            Rule *rule = entry.second;
            if (entry.first == 0 || !rule)
                continue;
            RuleResult result;
            rule->getResult(result);
            const RuleSettings settings = rule->getSettings();
            // The name is written with the bytes it is stored in, not through label().
            file.text(QByteArray(result.name.c_str()) + ",\n\n");
            if (option.ruleTempInfo) {
                file.text(label(WorkAreaWidget::tr("Parameter")) + ":,,");
                file.text(label(WorkAreaWidget::tr("Emissivity")) + ":," + number(settings.emissivity, 2) + "\n,,");
                file.text(label(WorkAreaWidget::tr("ReflectingTheTemperaLWgPJKU")) + ":,"
                          + units.temperatureText(settings.reflectedTemperature, 1) + "\n,,");
                file.text(label(WorkAreaWidget::tr("Distance")) + ":," + units.lengthText(settings.distance, 1) + "\n");
            }
            file.text("\n");
            if (option.ruleTempPicInfo)
                writeStatistics(file, result, units, averageDecimals);
            file.text("\n");

            std::vector<float> values;
            if (convert) {
                // The rule's own emissivity, distance and reflected temperature apply here, so the
                // same pixel can differ from its value in the global matrix.
                if (!convertGreys(convert, parameters, settings.emissivity, settings.distance,
                                  settings.reflectedTemperature, result.pixels, values))
                    return false;
            } else {
                values.assign(result.pixels.begin(), result.pixels.end());
            }
            for (float &value : values)
                value = float(convertTemperature(value, InternationalSetting::Celsius, units.temperature, false));

            // Only a rectangle has rows and columns of its own; the other kinds with a matrix
            // become a single row of values.
            switch (rule->type()) {
            case Rule::Rectangle: {
                // Points 0 and 2 are taken as opposite corners, and the absolute difference makes
                // their order irrelevant. With a width of 640, x values of 250 and 750 give pixels
                // 160 and 480, so 321 columns.
                const RulePoint &first = settings.points[0];
                const RulePoint &third = settings.points[2];
                // The corners are pixels of the region: both ends count.
                const int columns = std::abs(nearestPixel(third.x, width) - nearestPixel(first.x, width)) + 1;
                const int rows = std::abs(nearestPixel(third.y, height) - nearestPixel(first.y, height)) + 1;
                // The writer reads columns times rows values, so fewer pixels than that must stop
                // the export before it reads past the end.
                if (std::size_t(columns) * std::size_t(rows) > values.size())
                    return false;
                file.matrix(values.data(), columns, rows);
                file.text("\n\n");
                break;
            }
            case Rule::Point:
            case Rule::Line:
            case Rule::Polygon:
            case Rule::Polyline:
            case Rule::NinthKind:
                file.matrix(values.data(), int(values.size()), 1);
                // With no values matrix() writes nothing, and two line ends go out instead of one.
                file.text(values.empty() ? "\n\n" : "\n");
                break;
            // Other kinds keep their name and headings but get no matrix.
            default:
                file.text("\n");
                break;
            }
        }
    }
    return true;
}

} // namespace

// Only the last ending is replaced: "a.b.jpg" becomes "a.b.csv". A name without a dot just gets
// the ending added.
QString MatrixCsvExport::defaultFileName(const QString &pictureFileName)
{
    const int dot = pictureFileName.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? pictureFileName : pictureFileName.left(dot)) + QStringLiteral(".csv");
}

// The two parts are joined as they are, so `folder` must end with its separator. An ending of csv
// in upper or lower case is kept, while "a.txt" becomes "a.txt.csv".
QString MatrixCsvExport::targetPath(const QString &folder, const QString &fileName)
{
    const QString path = folder + fileName;
    if (QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0)
        return path + QStringLiteral(".csv");
    return path;
}

// A null picture or a type other than 2 and 3 ends as NoTemperatures, before a file is opened.
// `failure` may be null when only success matters.
bool MatrixCsvExport::write(IRTakedMaterial *picture, int pictureType, const QString &path,
                            const ExportTempMatrix::OptionRecord &option, Failure *failure)
{
    Failure result = NoTemperatures;
    if (picture && (pictureType == 2 || pictureType == 3)) {
        MatrixCsvFile file(path);
        // The content is written first, as the argument, and finish() then commits or cancels on
        // its outcome. A file that could not be opened is never filled.
        result = file.open() ? file.finish(writeMatrixFile(file, picture, pictureType, path, option)) : CannotWrite;
    }
    if (failure)
        *failure = result;
    return result == NoFailure;
}

} // namespace Ovrana
