/*
 * Keeps the main label's design and a decoded-picture cache shared by the whole program. Objects
 * live per kind in maps keyed by index, with each kind's template at key 0. A list of decimal
 * index texts per kind names the objects, and a running addition number per object lets paintOrder
 * stack them. All creation, editing and removal goes through helpers that update the map, the list
 * and the numbers together, then emit the matching signal. readPicture serves a picture from the
 * cache when the absolute path, size and modification time all match. Otherwise it checks the
 * pixel limit and the byte budget, decodes the file and caches the result.
 */
#include "design/mainlabel.h"

#include "platform/quotedtext.h"
#include "platform/units.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

// A kind value outside the five cases falls through to an empty prefix.
QString objectKindPrefix(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Text: return QStringLiteral("Text(");
    case ObjectKind::Barcode: return QStringLiteral("Barcode(");
    case ObjectKind::Picture: return QStringLiteral("Image(");
    case ObjectKind::Shape: return QStringLiteral("Shape(");
    case ObjectKind::Line: return QStringLiteral("Line(");
    }
    return QString();
}

// For example, Text with index 3 gives "Text(3)", and Picture with index 3 gives "Image(3)".
QString objectName(ObjectKind kind, int index)
{
    return objectKindPrefix(kind) + QString::number(index) + QLatin1Char(')');
}

// Exact, case-sensitive match: "normal" gives 0, "horizontal" 3 and "vertical" 12. Any other text
// gives no value, so a caller can tell an unknown mode from mask 0.
std::optional<int> gripMaskForLineMode(const QString &lineGripMode)
{
    if (lineGripMode == QLatin1String("normal"))
        return 0;
    if (lineGripMode == QLatin1String("horizontal"))
        return 3;
    if (lineGripMode == QLatin1String("vertical"))
        return 12;
    return std::nullopt;
}

namespace {

// The decoded pictures still in use, by file. An entry whose image nobody but the cache
// holds any more is dropped at the next read, so the cache keeps no pixels by itself.
struct CachedPicture {
    // Absolute path of the file. An entry serves a read only when this, the size and the
    // modification time all match.
    QString path;
    qint64 fileSize = 0;
    QDateTime modified;
    QImage image;
};

// One cache for the whole program, created on first call.
std::vector<CachedPicture> &pictureCache()
{
    static std::vector<CachedPicture> cache;
    return cache;
}

// Starts at defaultDecodedPictureBudget and changes only through setDecodedPictureBudget.
qint64 &pictureBudget()
{
    static qint64 budget = defaultDecodedPictureBudget;
    return budget;
}

// Drops the pictures that nobody uses any more.
void releaseUnusedPictures()
{
    // isDetached is true when no other QImage shares the pixels, that is, when only the cache
    // still holds them.
    std::erase_if(pictureCache(), [](CachedPicture &c) { return c.image.isDetached(); });
}

// What a picture of `size` decodes to: its format's bits a pixel when the file tells them,
// four bytes a pixel otherwise (what most pictures decode to).
qint64 decodedBytes(const QSize &size, QImage::Format format)
{
    // An unknown format counts as 32 bits. Rows are padded to whole 32-bit words, as QImage lays
    // them out. For example, width 10 at 24 bits gives (240+31)/32*4 = 32 bytes a row, so height 5
    // gives 160 bytes.
    const int bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 bytesPerLine = (qint64(size.width()) * bits + 31) / 32 * 4;
    return bytesPerLine * size.height();
}

} // namespace

qint64 decodedPictureBudget()
{
    return pictureBudget();
}

void setDecodedPictureBudget(qint64 bytes)
{
    // A negative request is stored as 0. Then any new decode of a non-empty picture is over
    // budget, though cache hits are still served.
    pictureBudget() = std::max<qint64>(0, bytes);
}

qint64 decodedPictureBytes()
{
    // Unused entries go first, so the total counts only pictures someone still holds.
    releaseUnusedPictures();
    qint64 total = 0;
    for (const CachedPicture &c : pictureCache())
        total += c.image.sizeInBytes();
    return total;
}

PictureRead readPicture(const QString &path)
{
    PictureRead result;
    // Only a regular file is opened: a named pipe blocks the open until someone writes
    // into it, and a device never ends.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return result;
    // Keyed by absolute path, so relative and absolute spellings of the same file share one entry.
    const QString key = info.absoluteFilePath();
    auto &cache = pictureCache();
    // Entries held only by the cache are dropped before the lookup, so such a picture is decoded
    // again.
    releaseUnusedPictures();
    for (const CachedPicture &c : cache) {
        // A changed size or modification time means no match. The file is then decoded anew and
        // the old entry stays until nobody holds it.
        if (c.path == key && c.fileSize == info.size() && c.modified == info.lastModified()) {
            result.status = PictureRead::Read;
            // A cache hit skips the pixel limit and the budget checks.
            result.image = c.image; // shares the pixels
            result.size = c.image.size();
            return result;
        }
    }

    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Read from the header without decoding; invalid when the format does not tell it.
    result.size = reader.size();
    // The product is taken in qint64: 50000 x 50000 is 2.5 billion, which would overflow an int.
    if (result.size.isValid() && qint64(result.size.width()) * result.size.height() > maxPicturePixels) {
        result.status = PictureRead::TooLarge;
        return result;
    }
    // Bytes held by pictures still in use, taken after releasing the unused ones.
    const qint64 inUse = decodedPictureBytes();
    if (result.size.isValid() && inUse + decodedBytes(result.size, reader.imageFormat()) > decodedPictureBudget()) {
        result.status = PictureRead::OverBudget;
        return result;
    }
    // Four bytes a pixel, and room for the decoder's own rows.
    reader.setAllocationLimit(int(maxPicturePixels * 4 / (1024 * 1024)) + 1);
    // A failed decode, or one refused by the allocation limit, gives a null image.
    result.image = reader.read();
    if (result.image.isNull()) {
        result.status = PictureRead::Unreadable;
        return result;
    }
    // A file that did not tell its size, or told a smaller one, is measured decoded.
    if (inUse + result.image.sizeInBytes() > decodedPictureBudget()) {
        result.image = QImage();
        result.status = PictureRead::OverBudget;
        return result;
    }
    result.status = PictureRead::Read;
    result.size = result.image.size();
    // The cache entry shares pixels with the returned image. While the caller keeps it,
    // releaseUnusedPictures leaves the entry alone.
    cache.push_back({key, info.size(), info.lastModified(), result.image});
    return result;
}

// Drops the status: a null image stands for every kind of failure.
QImage readPictureFile(const QString &path)
{
    return readPicture(path).image;
}

QString pictureTooLargeText(const QString &path, const QSize &size)
{
    // The limit shown is maxPicturePixels in whole millions, rounded down.
    return QStringLiteral("The picture \"%1\" is too large: %2 x %3 pixels, and a picture may have at most %4 "
                          "million pixels.")
        .arg(quotedPath(path))
        .arg(size.width())
        .arg(size.height())
        .arg(maxPicturePixels / 1000000);
}

// Names at most three paths. One path gives "The picture "a" was". Two give "The pictures "a" and
// "b" were". Five give "The pictures "a", "b", "c" and 2 others were". The megabyte figure is
// rounded down.
QString picturesOverBudgetText(const QStringList &paths)
{
    constexpr qsizetype named = 3;
    QStringList quoted;
    for (qsizetype i = 0; i < std::min(named, paths.size()); ++i)
        quoted << QLatin1Char('"') + quotedPath(paths[i]) + QLatin1Char('"');
    QString which;
    if (paths.size() == 1)
        which = QStringLiteral("The picture %1 was").arg(quoted.first());
    else if (paths.size() <= named)
        which = QStringLiteral("The pictures %1 and %2 were").arg(quoted.mid(0, quoted.size() - 1).join(QStringLiteral(", ")), quoted.last());
    else
        which = QStringLiteral("The pictures %1 and %2 others were").arg(quoted.join(QStringLiteral(", "))).arg(paths.size() - named);
    return QStringLiteral("%1 not loaded: decoded, the pictures in use would take more than %2 MB.")
        .arg(which)
        .arg(decodedPictureBudget() / (1024 * 1024));
}

bool loadObjectPicture(ImageObject &object, const QString &path)
{
    // The path is stored even when the read fails, so the object keeps the file name either way.
    object.picturePath = path;
    object.picture = readPictureFile(path);
    // True only when pixels came back.
    return !object.picture.isNull();
}

MainLabel::MainLabel(QObject *parent) : QObject(parent)
{
    // Each kind's template exists with default values from construction on.
    textObjects[0] = TextObject{};
    barcodeObjects[0] = BarcodeObject{};
    imageObjects[0] = ImageObject{};
    shapeObjects[0] = ShapeObject{};
    lineObjects[0] = LineObject{};
}

void MainLabel::selectObject(ObjectKind kind, int index)
{
    // The object named is not checked. Readers check hasObject.
    m_current = ObjectRef{kind, index};
    emit currentObjectChanged();
}

void MainLabel::clearSelection()
{
    m_current.reset();
    emit currentObjectChanged();
}

QStringList &MainLabel::indexList(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Text: return textIndexList;
    case ObjectKind::Barcode: return barcodeIndexList;
    case ObjectKind::Picture: return imageIndexList;
    case ObjectKind::Shape: return shapeIndexList;
    case ObjectKind::Line: return lineIndexList;
    }
    // Reached only for a kind value outside the five cases.
    return textIndexList;
}

const QStringList &MainLabel::indexList(ObjectKind kind) const
{
    // Reuses the non-const overload, which only picks a list and changes nothing.
    return const_cast<MainLabel *>(this)->indexList(kind);
}

// Leading spaces are skipped, then ASCII digits are read up to the first other character. " 12abc"
// gives 12, while "abc" and "-3" give 0. Stopping once the value passes 1000000 keeps long digit
// runs from overflowing, and such values name no object.
int MainLabel::entryIndex(const QString &entry)
{
    qint64 value = 0;
    int i = 0;
    while (i < entry.size() && entry.at(i) == QLatin1Char(' '))
        ++i;
    bool any = false;
    for (; i < entry.size() && entry.at(i).isDigit() && entry.at(i).unicode() < 128; ++i) {
        any = true;
        value = value * 10 + (entry.at(i).unicode() - '0');
        if (value > 1000000)
            return 0; // far out of range: names no object
    }
    return any ? int(value) : 0;
}

// Each entry is looked up on its own, so an index listed twice appears twice.
QList<int> MainLabel::indicesInOrder(ObjectKind kind) const
{
    QList<int> result;
    for (const QString &entry : indexList(kind)) {
        const int index = entryIndex(entry);
        if (hasObject(kind, index))
            result.append(index);
    }
    return result;
}

std::optional<quint64> MainLabel::additionNumber(ObjectKind kind, int index) const
{
    if (!hasObject(kind, index))
        return std::nullopt;
    const auto &addedAt = m_addedAt[std::size_t(kind)];
    const auto it = addedAt.find(ObjectIndex(index));
    if (it == addedAt.end())
        return std::nullopt;
    return it->second;
}

// Per kind, listed indices come first, then unlisted map keys; the seen set takes each index once.
// Objects with an addition number are sorted by it across kinds, and the rest follow in visit
// order. Example: text 2 added as #5, shape 1 as #3, and barcode 4 put in directly give shape 1,
// text 2, barcode 4.
QList<ObjectRef> MainLabel::paintOrder() const
{
    struct Entry {
        quint64 added;
        ObjectRef ref;
    };
    std::vector<Entry> added;
    QList<ObjectRef> rest;
    auto visit = [&](ObjectKind kind, const auto &map) {
        const auto &addedAt = m_addedAt[std::size_t(kind)];
        QSet<int> seen;
        auto take = [&](int index) {
            if (seen.contains(index))
                return;
            seen.insert(index);
            auto it = addedAt.find(ObjectIndex(index));
            if (it != addedAt.end())
                added.push_back({it->second, ObjectRef{kind, index}});
            else
                rest.append(ObjectRef{kind, index});
        };
        for (int index : indicesInOrder(kind))
            take(index);
        // A std::map walks its keys in ascending order. Key 0, the template, is skipped.
        for (const auto &[key, value] : map)
            if (key != 0)
                take(key);
    };
    visit(ObjectKind::Text, textObjects);
    visit(ObjectKind::Barcode, barcodeObjects);
    visit(ObjectKind::Picture, imageObjects);
    visit(ObjectKind::Shape, shapeObjects);
    visit(ObjectKind::Line, lineObjects);
    // Addition numbers come from one counter, so no two are equal and the order is fixed.
    std::sort(added.begin(), added.end(), [](const Entry &a, const Entry &b) { return a.added < b.added; });
    QList<ObjectRef> order;
    order.reserve(qsizetype(added.size()) + rest.size());
    for (const Entry &e : added)
        order.append(e.ref);
    order.append(rest);
    return order;
}

int MainLabel::objectCount(ObjectKind kind) const
{
    // Counts list entries that name an existing object, so it follows indicesInOrder.
    return int(indicesInOrder(kind).size());
}

int MainLabel::totalObjectCount() const
{
    // Counts map keys, listed or not. count(0) is 0 or 1, removing the template.
    const auto count = [](const auto &map) { return int(map.size()) - int(map.count(0)); };
    return count(textObjects) + count(barcodeObjects) + count(imageObjects) + count(shapeObjects) + count(lineObjects);
}

// Comparison is by exact text: "3" and " 3" both stay although both name 3.
void MainLabel::removeDuplicateEntries(ObjectKind kind)
{
    // Runs on every object the tool pane creates: a set keeps it linear in the list.
    QStringList &list = indexList(kind);
    QStringList kept;
    QSet<QString> seen;
    kept.reserve(list.size());
    for (const QString &entry : std::as_const(list))
        if (!seen.contains(entry)) {
            seen.insert(entry);
            kept.append(entry);
        }
    list = kept;
}

bool MainLabel::hasObject(ObjectKind kind, int index) const
{
    // Index 0, the template, and any index past maxObjectIndex report false.
    if (index < 1 || index > maxObjectIndex)
        return false;
    const ObjectIndex key(index);
    switch (kind) {
    case ObjectKind::Text: return textObjects.count(key) != 0;
    case ObjectKind::Barcode: return barcodeObjects.count(key) != 0;
    case ObjectKind::Picture: return imageObjects.count(key) != 0;
    case ObjectKind::Shape: return shapeObjects.count(key) != 0;
    case ObjectKind::Line: return lineObjects.count(key) != 0;
    }
    return false;
}

namespace {
// Same range rule as hasObject, so the lookups never hand out a template.
template<class T> T *findIn(std::map<ObjectIndex, T> &map, int index)
{
    if (index < 1 || index > maxObjectIndex)
        return nullptr;
    auto it = map.find(ObjectIndex(index));
    return it == map.end() ? nullptr : &it->second;
}
} // namespace

TextObject *MainLabel::textObject(int index) { return findIn(textObjects, index); }
// The const overloads cast away const only to share findIn, and return a const pointer.
const TextObject *MainLabel::textObject(int index) const { return findIn(const_cast<MainLabel *>(this)->textObjects, index); }
BarcodeObject *MainLabel::barcodeObject(int index) { return findIn(barcodeObjects, index); }
const BarcodeObject *MainLabel::barcodeObject(int index) const { return findIn(const_cast<MainLabel *>(this)->barcodeObjects, index); }
ImageObject *MainLabel::imageObject(int index) { return findIn(imageObjects, index); }
const ImageObject *MainLabel::imageObject(int index) const { return findIn(const_cast<MainLabel *>(this)->imageObjects, index); }
ShapeObject *MainLabel::shapeObject(int index) { return findIn(shapeObjects, index); }
const ShapeObject *MainLabel::shapeObject(int index) const { return findIn(const_cast<MainLabel *>(this)->shapeObjects, index); }
LineObject *MainLabel::lineObject(int index) { return findIn(lineObjects, index); }
const LineObject *MainLabel::lineObject(int index) const { return findIn(const_cast<MainLabel *>(this)->lineObjects, index); }

std::optional<QRectF> MainLabel::objectRectTwips(ObjectKind kind, int index) const
{
    switch (kind) {
    case ObjectKind::Text:
        if (auto *o = textObject(index))
            return QRectF(o->Left, o->Top, o->Width, o->Height);
        break;
    case ObjectKind::Barcode:
        if (auto *o = barcodeObject(index))
            return QRectF(o->Left, o->Top, o->Width, o->Height);
        break;
    case ObjectKind::Picture:
        if (auto *o = imageObject(index))
            return QRectF(o->Left, o->Top, o->Width, o->Height);
        break;
    case ObjectKind::Shape:
        if (auto *o = shapeObject(index))
            return QRectF(o->Left, o->Top, o->Width, o->Height);
        break;
    case ObjectKind::Line:
        if (auto *o = lineObject(index))
            return QRectF(QPointF(o->X1, o->Y1), QPointF(o->X2, o->Y2)).normalized();
        break;
    }
    return std::nullopt;
}

bool MainLabel::indexFree(ObjectKind kind, int index) const
{
    // Checks the range itself as well as hasObject.
    return index >= 1 && index <= maxObjectIndex && !hasObject(kind, index);
}

template<class T>
bool MainLabel::addTo(ObjectKind kind, std::map<ObjectIndex, T> &map, int index, const T &object)
{
    if (!indexFree(kind, index))
        return false;
    // The copy is made visible whatever the source says.
    T copy = object;
    copy.Visible = true;
    map[ObjectIndex(index)] = copy;
    // The entry joins the list only once the object is there.
    indexList(kind).append(QString::number(index));
    // The counter only grows, so a later object at a reused index gets a higher number.
    m_addedAt[std::size_t(kind)][ObjectIndex(index)] = m_nextAddition++;
    emit objectAdded(kind, index);
    return true;
}

TextObject *MainLabel::createText(int index)
{
    // The pointer points into the map node, which std::map keeps in place when other objects are
    // added or removed.
    return addTo(ObjectKind::Text, textObjects, index, textTemplate()) ? textObject(index) : nullptr;
}
BarcodeObject *MainLabel::createBarcode(int index)
{
    return addTo(ObjectKind::Barcode, barcodeObjects, index, barcodeTemplate()) ? barcodeObject(index) : nullptr;
}
ImageObject *MainLabel::createImage(int index)
{
    return addTo(ObjectKind::Picture, imageObjects, index, imageTemplate()) ? imageObject(index) : nullptr;
}
ShapeObject *MainLabel::createShape(int index)
{
    return addTo(ObjectKind::Shape, shapeObjects, index, shapeTemplate()) ? shapeObject(index) : nullptr;
}
LineObject *MainLabel::createLine(int index)
{
    return addTo(ObjectKind::Line, lineObjects, index, lineTemplate()) ? lineObject(index) : nullptr;
}

bool MainLabel::createObject(ObjectKind kind, int index)
{
    switch (kind) {
    case ObjectKind::Text: return createText(index) != nullptr;
    case ObjectKind::Barcode: return createBarcode(index) != nullptr;
    case ObjectKind::Picture: return createImage(index) != nullptr;
    case ObjectKind::Shape: return createShape(index) != nullptr;
    case ObjectKind::Line: return createLine(index) != nullptr;
    }
    return false;
}

bool MainLabel::addText(int index, const TextObject &o) { return addTo(ObjectKind::Text, textObjects, index, o); }
bool MainLabel::addBarcode(int index, const BarcodeObject &o) { return addTo(ObjectKind::Barcode, barcodeObjects, index, o); }
bool MainLabel::addImage(int index, const ImageObject &o) { return addTo(ObjectKind::Picture, imageObjects, index, o); }
bool MainLabel::addShape(int index, const ShapeObject &o) { return addTo(ObjectKind::Shape, shapeObjects, index, o); }
bool MainLabel::addLine(int index, const LineObject &o) { return addTo(ObjectKind::Line, lineObjects, index, o); }

bool MainLabel::updateText(int index, const std::function<void(TextObject &)> &edit)
{
    auto *o = textObject(index);
    if (!o)
        return false;
    // Templates are unreachable here. To edit one, change textTemplate() or the like directly,
    // then call notifyChanged(kind, 0).
    edit(*o);
    notifyChanged(ObjectKind::Text, index);
    return true;
}
bool MainLabel::updateBarcode(int index, const std::function<void(BarcodeObject &)> &edit)
{
    auto *o = barcodeObject(index);
    if (!o)
        return false;
    edit(*o);
    notifyChanged(ObjectKind::Barcode, index);
    return true;
}
bool MainLabel::updateImage(int index, const std::function<void(ImageObject &)> &edit)
{
    auto *o = imageObject(index);
    if (!o)
        return false;
    edit(*o);
    notifyChanged(ObjectKind::Picture, index);
    return true;
}
bool MainLabel::updateShape(int index, const std::function<void(ShapeObject &)> &edit)
{
    auto *o = shapeObject(index);
    if (!o)
        return false;
    edit(*o);
    notifyChanged(ObjectKind::Shape, index);
    return true;
}
bool MainLabel::updateLine(int index, const std::function<void(LineObject &)> &edit)
{
    auto *o = lineObject(index);
    if (!o)
        return false;
    edit(*o);
    notifyChanged(ObjectKind::Line, index);
    return true;
}

void MainLabel::notifyChanged(ObjectKind kind, int index)
{
    // Only emits; nothing is checked or stored.
    emit objectChanged(kind, index);
}

bool MainLabel::setObjectRectTwips(ObjectKind kind, int index, const QRectF &r)
{
    auto setBox = [&](auto *o) {
        if (!o)
            return false;
        // The rectangle is stored as given, so a rectangle with a negative width keeps it.
        o->Left = float(r.left());
        o->Top = float(r.top());
        o->Width = float(r.width());
        o->Height = float(r.height());
        notifyChanged(kind, index);
        return true;
    };
    switch (kind) {
    case ObjectKind::Text: return setBox(textObject(index));
    case ObjectKind::Barcode: return setBox(barcodeObject(index));
    case ObjectKind::Picture: return setBox(imageObject(index));
    case ObjectKind::Shape: return setBox(shapeObject(index));
    case ObjectKind::Line: {
        auto *o = lineObject(index);
        if (!o)
            return false;
        // Keep which end lies left/above so the line keeps its slope direction.
        const bool x1Left = o->X1 <= o->X2;
        const bool y1Top = o->Y1 <= o->Y2;
        o->X1 = float(x1Left ? r.left() : r.right());
        o->X2 = float(x1Left ? r.right() : r.left());
        o->Y1 = float(y1Top ? r.top() : r.bottom());
        o->Y2 = float(y1Top ? r.bottom() : r.top());
        notifyChanged(kind, index);
        return true;
    }
    }
    return false;
}

namespace {
// One axis of a box (start and size) whose two edges move by their own distances.
void moveBoxEdges(float &start, float &size, double startBy, double endBy)
{
    // Equal distances are a move: the size is never touched, so float rounding through the far
    // edge cannot change it.
    if (startBy == endBy) {
        start = float(start + startBy); // a move: the size stays as it is
        return;
    }
    const double end = double(start) + size + endBy;
    double newStart = start + startBy;
    // Crossing edges: the moving start stops at the end. Start 100, size 50, startBy 80, endBy 0
    // gives start 150, size 0. With startBy 0 and endBy -80 the start stays at 100 and the size
    // becomes 0.
    if (newStart > end)
        newStart = startBy != 0 ? end : newStart;
    start = float(newStart);
    size = float(std::max(0.0, end - newStart));
}

// One axis of a line: the end at the lower coordinate follows the lower edge.
void moveLineEnds(float &a, float &b, double lowBy, double highBy)
{
    // When both ends are equal, a counts as the low end.
    float &low = a <= b ? a : b;
    float &high = a <= b ? b : a;
    double newLow = low + lowBy, newHigh = high + highBy;
    // Whichever end moved stops at the other. When both moved, the low end snaps to the high one.
    if (newLow > newHigh) {
        if (lowBy != 0)
            newLow = newHigh;
        else
            newHigh = newLow;
    }
    low = float(newLow);
    high = float(newHigh);
}
} // namespace

bool MainLabel::moveObjectEdgesTwips(ObjectKind kind, int index, double left, double top, double right, double bottom)
{
    // NaN or infinite distances are refused before any field changes.
    for (double d : {left, top, right, bottom})
        if (!std::isfinite(d))
            return false;
    auto moveBox = [&](auto *o) {
        if (!o)
            return false;
        moveBoxEdges(o->Left, o->Width, left, right);
        moveBoxEdges(o->Top, o->Height, top, bottom);
        notifyChanged(kind, index);
        return true;
    };
    switch (kind) {
    case ObjectKind::Text: return moveBox(textObject(index));
    case ObjectKind::Barcode: return moveBox(barcodeObject(index));
    case ObjectKind::Picture: return moveBox(imageObject(index));
    case ObjectKind::Shape: return moveBox(shapeObject(index));
    case ObjectKind::Line: {
        auto *o = lineObject(index);
        if (!o)
            return false;
        moveLineEnds(o->X1, o->X2, left, right);
        moveLineEnds(o->Y1, o->Y2, top, bottom);
        notifyChanged(kind, index);
        return true;
    }
    }
    return false;
}

bool MainLabel::bringOntoLabel(ObjectKind kind, int index, double labelWidthTwips, double labelHeightTwips)
{
    const auto box = objectRectTwips(kind, index);
    if (!box || !std::isfinite(labelWidthTwips) || !std::isfinite(labelHeightTwips))
        return false;
    const QRectF r = box->normalized();
    // Off on an axis: no part of the object reaches the label's span on it.
    auto off = [](double start, double size, double span) {
        const double end = start + size;
        // With span 1000: a start of 1000 is off, and start -200 with size 200 ends at 0, so it is
        // off too. A zero-size object at 0 counts as on the label.
        return !std::isfinite(start) || !std::isfinite(size) || start >= span || end < 0 || (size > 0 && end <= 0);
    };
    if (!off(r.left(), r.width(), labelWidthTwips) && !off(r.top(), r.height(), labelHeightTwips))
        return false;
    // Only a line is kept one pixel short of the far edge.
    const double inset = kind == ObjectKind::Line ? twipsPerPixel : 0.0;
    // Where an object's start goes on one axis: the nearest place inside, or the start edge.
    auto target = [&](double start, double size, double span) {
        if (!std::isfinite(start) || !std::isfinite(size))
            return 0.0;
        // Span 1000, size 300, start 1200 gives 700. For a line it gives 1000-15-300 = 685. An
        // object of size 1500 goes to 0.
        return std::clamp(start, 0.0, std::max(0.0, span - inset - size));
    };
    const double dx = target(r.left(), r.width(), labelWidthTwips) - r.left();
    const double dy = target(r.top(), r.height(), labelHeightTwips) - r.top();
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return false;
    // Both edges move by the same distance, so the size stays exactly as it was.
    return moveObjectEdgesTwips(kind, index, dx, dy, dx, dy);
}

bool MainLabel::removeObject(ObjectKind kind, int index)
{
    if (!hasObject(kind, index))
        return false;
    const ObjectIndex key(index);
    switch (kind) {
    case ObjectKind::Text: textObjects.erase(key); break;
    case ObjectKind::Barcode: barcodeObjects.erase(key); break;
    case ObjectKind::Picture: imageObjects.erase(key); break;
    case ObjectKind::Shape: shapeObjects.erase(key); break;
    case ObjectKind::Line: lineObjects.erase(key); break;
    }
    // Dropping the number means an object added later at this index gets a new one.
    m_addedAt[std::size_t(kind)].erase(key);
    QStringList &list = indexList(kind);
    // Walked backwards so that removeAt does not skip the next entry. Entries are matched by
    // number, so "3" and " 3" both go.
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (entryIndex(list.at(i)) == index)
            list.removeAt(i);
    emit objectRemoved(kind, index);
    return true;
}

void MainLabel::clearDesign()
{
    for (ObjectKind kind : allObjectKinds) {
        // Everything but the template goes, listed or not.
        QList<int> present;
        // Keys are collected first, because removeObject erases from the map being walked.
        auto collect = [&](const auto &map) {
            for (const auto &[key, value] : map)
                if (key != 0)
                    present.append(key);
        };
        switch (kind) {
        case ObjectKind::Text: collect(textObjects); break;
        case ObjectKind::Barcode: collect(barcodeObjects); break;
        case ObjectKind::Picture: collect(imageObjects); break;
        case ObjectKind::Shape: collect(shapeObjects); break;
        case ObjectKind::Line: collect(lineObjects); break;
        }
        // The list goes first: each removal would otherwise search it whole, and a design of
        // thousands of objects would take seconds to close.
        indexList(kind).clear();
        for (int index : present)
            removeObject(kind, index);
    }
    // Emitted after every objectRemoved of the clear.
    emit designCleared();
}

int pickNewObjectIndex(const QStringList &indexList, const std::function<bool(int)> &inUse)
{
    // Example: entries "1","2","3" start at 3; meeting "3" gives 4. Order matters: "2","1" gives
    // 3, and "3","2" also gives 3. An empty list gives 0, which becomes 1.
    qint64 candidate = indexList.size();
    for (const QString &entry : indexList)
        if (MainLabel::entryIndex(entry) == candidate)
            ++candidate;
    if (candidate == 0)
        candidate = 1;
    // The fallback calls inUse up to maxObjectIndex times, once per index from 1 up.
    if (candidate > maxObjectIndex || inUse(int(candidate))) {
        for (int i = 1; i <= maxObjectIndex; ++i)
            if (!inUse(i))
                return i;
        return 0;
    }
    return int(candidate);
}

int pickNewObjectIndex(const MainLabel &label, ObjectKind kind)
{
    // An index counts as in use only when the label holds an object of that kind there.
    return pickNewObjectIndex(label.indexList(kind), [&](int i) { return label.hasObject(kind, i); });
}
