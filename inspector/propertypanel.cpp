/*
 * Connects a MainLabel to the property grid, the grip control and the design canvas, so that
 * picking an object shows its rows and editing a row changes the object. Canvas presses select an
 * object, attach the grips and build the panel on the Press road, while grip moves and resizes
 * rebuild it on the Refresh road. Grid edits go through propertyRowWriteBack, which applies each
 * edit to a copy and stores the copy in the label. Label changes made elsewhere refresh the shown
 * rows in place through showObjectValues. m_shown and m_shownRoad record which object and road the
 * rows were built for, and m_writingBack stops a write-back from refreshing rows partway through.
 */
#include "inspector/propertypanel.h"
#include "platform/units.h"

#include "design/designcanvas.h"
#include "design/objectfactory.h"
#include "platform/gripcontrol.h"
#include "platform/messageservice.h"
#include "platform/propertygrid.h"

#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <exception>

namespace {
// The button value the mouse-down handlers compare with. Texts ignore other buttons entirely,
// while pictures are still selected and shown with other buttons.
constexpr int kLeftButton = 1;

// Runs a handler so that nothing it throws leaves the event handler.
template<class F>
void guarded(F &&f)
{
    // Standard exceptions are logged with their message and anything else with a fixed line. Work
    // the handler did before the throw is not undone.
    try {
        f();
    } catch (const std::exception &e) {
        qWarning("property panel: %s", e.what());
    } catch (...) {
        qWarning("property panel: unexpected failure");
    }
}

// The rows of one object as the panel shows them.
PanelSpec panelRowsOf(const MainLabel &label, ObjectRef ref, PanelRoad road)
{
    // Dereferences the label's object pointer without checking it, so callers confirm hasObject
    // first. Only the barcode and picture builders take the road; the other kinds look the same on
    // both roads.
    const int n = ref.index;
    switch (ref.kind) {
    case ObjectKind::Text:
        return textPanelRows(*label.textObject(n), n);
    case ObjectKind::Barcode:
        return barcodePanelRows(*label.barcodeObject(n), n, road);
    case ObjectKind::Picture:
        return imagePanelRows(*label.imageObject(n), n, road);
    case ObjectKind::Shape:
        return shapePanelRows(*label.shapeObject(n), n);
    case ObjectKind::Line:
        return linePanelRows(*label.lineObject(n), n);
    }
    // Reached only for a kind outside the five cases; the empty spec has no category and no rows.
    return {};
}

// Whether a choice text stands for what the object has: writing it back would change nothing.
bool choiceTextMatchesObject(const MainLabel &label, ObjectRef ref, const PropertyGridRow &row)
{
    // Feeds the row's displayed text, not its value, through the same apply function that a
    // write-back would use.
    RowEdit e;
    e.id = row.id();
    e.itemType = row.itemType();
    e.value = row.text();
    // The object is taken by value, so apply works on a copy and the label is left untouched. The
    // result reports whether the copy still equals the original.
    const auto unchanged = [&](auto object, auto apply) {
        const auto before = object;
        apply(object, e);
        return object == before;
    };
    const int n = ref.index;
    switch (ref.kind) {
    case ObjectKind::Text: return unchanged(*label.textObject(n), applyTextRow);
    case ObjectKind::Barcode: return unchanged(*label.barcodeObject(n), applyBarcodeRow);
    case ObjectKind::Picture: return unchanged(*label.imageObject(n), applyImageRow);
    case ObjectKind::Shape: return unchanged(*label.shapeObject(n), applyShapeRow);
    case ObjectKind::Line: return unchanged(*label.lineObject(n), applyLineRow);
    }
    return false;
}
} // namespace

// Both grid notifications reach propertyRowWriteBack, tagged so it can tell a value change from a
// finished edit. A cleared design clears the grid only when a panel is shown.
PropertyPanel::PropertyPanel(MainLabel &label, PropertyGrid *grid, GripControl *grips, QObject *parent)
    : QObject(parent), m_label(label), m_grid(grid), m_grips(grips)
{
    setObjectName(QStringLiteral("ObjectInspector"));
    if (m_grid) {
        connect(m_grid, &PropertyGrid::rowValueChanged, this,
                [this](PropertyGridRow *row) { propertyRowWriteBack(row, GridNotification::ValueChanged); });
        connect(m_grid, &PropertyGrid::rowEdited, this,
                [this](PropertyGridRow *row) { propertyRowWriteBack(row, GridNotification::Edited); });
    }
    if (m_grips) {
        // A move and a resize both rebuild the moved object's rows on the Refresh road.
        connect(m_grips, &GripControl::controlMoved, this, [this](QWidget *w) { refreshObjectPanel(w); });
        connect(m_grips, &GripControl::controlResized, this, [this](QWidget *w) { refreshObjectPanel(w); });
        connect(m_grips, &GripControl::deleteRequested, this, &PropertyPanel::gripDeleteRequested);
        // The grips hand each drag step to dragObject, which moves the object in the label.
        m_grips->setDragWriter([this](const GripDragStep &step) { dragObject(step); });
    }
    connect(&m_label, &MainLabel::objectChanged, this, &PropertyPanel::objectChangedElsewhere);
    connect(&m_label, &MainLabel::objectRemoved, this, &PropertyPanel::objectRemoved);
    connect(&m_label, &MainLabel::designCleared, this, [this] {
        if (m_shown)
            clearPanel();
    });
}

void PropertyPanel::connectCanvas(DesignCanvas *canvas)
{
    if (!canvas)
        return;
    // QPointer becomes null when the canvas is destroyed, so widgetFor then returns null instead
    // of a dangling widget.
    QPointer<DesignCanvas> guard(canvas);
    m_widgetFor = [guard](ObjectKind kind, int index) -> QWidget * {
        return guard ? guard->objectWidget(kind, index) : nullptr;
    };
    connect(canvas, &DesignCanvas::MouseDown, this, &PropertyPanel::canvasMouseDown);
    connect(canvas, &DesignCanvas::Click, this, &PropertyPanel::canvasClick);
    connect(canvas, &DesignCanvas::textClick, this, &PropertyPanel::textClick);
    connect(canvas, &DesignCanvas::textMouseDown, this, &PropertyPanel::textMouseDown);
    connect(canvas, &DesignCanvas::imageMouseDown, this, &PropertyPanel::imageMouseDown);
    connect(canvas, &DesignCanvas::barcodeDblClick, this, &PropertyPanel::barcodeDblClick);
    // The canvas knows how its widgets stand for their objects (a line's margin).
    canvas->attachGripControl(m_grips);
}

QWidget *PropertyPanel::widgetFor(ObjectKind kind, int index) const
{
    // Returns null until connectCanvas has run.
    return m_widgetFor ? m_widgetFor(kind, index) : nullptr;
}

std::optional<ObjectRef> PropertyPanel::objectOfWidget(const QWidget *widget) const
{
    // Tries every index of every kind in turn and returns the first object whose widget is the
    // given one, so the cost grows with the number of objects.
    if (!widget || !m_widgetFor)
        return std::nullopt;
    for (ObjectKind kind : allObjectKinds)
        for (int index : m_label.indicesInOrder(kind))
            if (m_widgetFor(kind, index) == widget)
                return ObjectRef{kind, index};
    return std::nullopt;
}

// ------------------------------------------------------------------ grips

void PropertyPanel::applyGripOptions()
{
    // Pushes the label's grip options onto the grips. attachWithOptions runs this before every
    // attach, so options set just before, such as a line's grip mask, apply to that attach.
    if (!m_grips)
        return;
    m_grips->setGripMask(m_label.gripOptions.gripMask);
    m_grips->setGripBoolOption(m_label.gripOptions.gripBoolOption);
}

void PropertyPanel::attachWithOptions(QWidget *control)
{
    // Does nothing without grips or a widget, for example before a canvas is connected.
    if (!m_grips || !control)
        return;
    applyGripOptions();
    m_grips->attachControl(control, 0, 0);
}

void PropertyPanel::attachGrips(QWidget *control)
{
    // Barcodes, shapes and lines stay on the label while they are dragged, as texts and
    // pictures do, whatever was pressed before in the session: an object dragged off the
    // label is neither drawn nor printed, and cannot be picked again.
    m_label.gripOptions.gripBoolOption = true;
    // A failure to attach is no reason not to select the object and show its panel.
    attachWithOptions(control);
}

// When the step asks to stay inside, the parent's pixel size is turned into twips limits. At 15
// twips a pixel, a parent 200 pixels wide gives labelWidth 3000 and lineRight 2985. Without
// keepInside, no limits are passed.
void PropertyPanel::dragObject(const GripDragStep &step)
{
    guarded([&] {
        // Without the design canvas (which takes the drags over once connected), objects stay
        // within the widget that holds their widgets.
        const auto ref = objectOfWidget(step.control);
        QWidget *parent = step.control ? step.control->parentWidget() : nullptr;
        if (!ref || !parent)
            return;
        std::optional<DragLimits> limits;
        if (step.keepInside) {
            limits = DragLimits{};
            limits->labelWidth = parent->width() * twipsPerPixel;
            limits->labelHeight = parent->height() * twipsPerPixel;
            limits->lineRight = (parent->width() - 1) * twipsPerPixel;
            limits->lineBottom = (parent->height() - 1) * twipsPerPixel;
        }
        m_drag.step(m_label, *ref, step, limits);
    });
}

// ------------------------------------------------------------------ selection roads

void PropertyPanel::textClick(int index)
{
    // A click only selects the text; the grips and the panel are left as they are.
    guarded([&] {
        if (m_label.hasObject(ObjectKind::Text, index))
            m_label.selectObject(ObjectKind::Text, index);
    });
}

void PropertyPanel::textMouseDown(int index, int button, int, float, float)
{
    guarded([&] {
        // Other buttons, and an index with no text, do nothing at all.
        if (button != kLeftButton || !m_label.hasObject(ObjectKind::Text, index))
            return;
        if (m_grips)
            m_grips->setGripTextOption(QStringLiteral("Del"));
        m_label.gripOptions.gripBoolOption = true;
        // The panel is shown last because showTextPanel builds only when the current object is a
        // text, which selectObject has just made so.
        attachWithOptions(widgetFor(ObjectKind::Text, index));
        m_label.selectObject(ObjectKind::Text, index);
        showTextPanel();
    });
}

void PropertyPanel::imageMouseDown(int index, int button, int, float, float)
{
    guarded([&] {
        // Any button selects the picture and shows its panel, but only the left button attaches
        // the grips.
        if (!m_label.hasObject(ObjectKind::Picture, index))
            return;
        m_label.selectObject(ObjectKind::Picture, index);
        if (button == kLeftButton) {
            if (m_grips)
                m_grips->setGripTextOption(QStringLiteral("Del"));
            m_label.gripOptions.gripBoolOption = true;
            attachWithOptions(widgetFor(ObjectKind::Picture, index));
        }
        showImagePanel();
    });
}

void PropertyPanel::barcodeDblClick(int index)
{
    // Selects the barcode without attaching grips or showing a panel.
    guarded([&] {
        if (m_label.hasObject(ObjectKind::Barcode, index))
            m_label.selectObject(ObjectKind::Barcode, index);
    });
}

bool PropertyPanel::hits(ObjectKind kind, int index, float x, float y) const
{
    // With a widget, the grips decide, and a hit-test result of 1 counts as a hit; without grips
    // nothing is hit. Without a widget, the label's twips box is normalized so that a box with
    // negative width or height still contains its points.
    if (QWidget *w = widgetFor(kind, index))
        return m_grips ? m_grips->hitTestControl(w, x, y) == 1 : false;
    const auto box = m_label.objectRectTwips(kind, index);
    return box && box->normalized().contains(QPointF(x, y));
}

void PropertyPanel::canvasMouseDown(int, int, float x, float y)
{
    guarded([&] {
        // Barcodes are tested before shapes and shapes before lines, each in indicesInOrder, and
        // the first hit wins. Texts and pictures are not tested here because they have their own
        // mouse-down handlers above.
        for (int index : m_label.indicesInOrder(ObjectKind::Barcode)) {
            if (hits(ObjectKind::Barcode, index, x, y)) {
                attachGrips(widgetFor(ObjectKind::Barcode, index));
                m_label.selectObject(ObjectKind::Barcode, index);
                showBarcodePanel();
                return;
            }
        }
        for (int index : m_label.indicesInOrder(ObjectKind::Shape)) {
            if (hits(ObjectKind::Shape, index, x, y)) {
                attachGrips(widgetFor(ObjectKind::Shape, index));
                m_label.selectObject(ObjectKind::Shape, index);
                showShapePanel();
                return;
            }
        }
        for (int index : m_label.indicesInOrder(ObjectKind::Line)) {
            if (hits(ObjectKind::Line, index, x, y)) {
                // The line's grip mode picks the mask before attaching, because attachGrips pushes
                // the label's grip options onto the grips. A mode with no mask keeps the current
                // one.
                if (const LineObject *line = m_label.lineObject(index))
                    if (const auto mask = gripMaskForLineMode(line->lineGripMode))
                        m_label.gripOptions.gripMask = *mask;
                attachGrips(widgetFor(ObjectKind::Line, index));
                m_label.selectObject(ObjectKind::Line, index);
                showLinePanel();
                return;
            }
        }
    });
}

void PropertyPanel::canvasClick()
{
    guarded([&] {
        // A click releases the grips but keeps the panel shown.
        if (m_grips)
            m_grips->releaseControls();
    });
}

// ------------------------------------------------------------------ panels

void PropertyPanel::showTextPanel()
{
    // Each of the show panel methods builds on the Press road, and only when the label's current
    // object is of that kind, so callers select the object first.
    if (const auto &c = m_label.currentObject(); c && c->kind == ObjectKind::Text)
        guarded([&] { buildPanel(*c, PanelRoad::Press); });
}

void PropertyPanel::showBarcodePanel()
{
    if (const auto &c = m_label.currentObject(); c && c->kind == ObjectKind::Barcode)
        guarded([&] { buildPanel(*c, PanelRoad::Press); });
}

void PropertyPanel::showImagePanel()
{
    if (const auto &c = m_label.currentObject(); c && c->kind == ObjectKind::Picture)
        guarded([&] { buildPanel(*c, PanelRoad::Press); });
}

void PropertyPanel::showShapePanel()
{
    if (const auto &c = m_label.currentObject(); c && c->kind == ObjectKind::Shape)
        guarded([&] { buildPanel(*c, PanelRoad::Press); });
}

void PropertyPanel::showLinePanel()
{
    if (const auto &c = m_label.currentObject(); c && c->kind == ObjectKind::Line)
        guarded([&] { buildPanel(*c, PanelRoad::Press); });
}

void PropertyPanel::refreshObjectPanel(QWidget *moved)
{
    guarded([&] {
        // Falls back to the current object when the widget belongs to no known object, for example
        // when no canvas is connected.
        std::optional<ObjectRef> ref = objectOfWidget(moved);
        if (!ref)
            ref = m_label.currentObject();
        if (!ref || !m_label.hasObject(ref->kind, ref->index))
            return;
        buildPanel(*ref, PanelRoad::Refresh);
    });
}

void PropertyPanel::clearPanel()
{
    // Forgetting m_shown means later label changes and write-backs find no shown object and do
    // nothing.
    m_shown.reset();
    if (m_grid)
        m_grid->clearCategories();
}

void PropertyPanel::buildPanel(ObjectRef ref, PanelRoad road)
{
    // An edit the user left open (by pressing another object) belongs to the object the rows
    // were built for: it lands there before the rows are built anew.
    if (m_grid)
        m_grid->finishEditing();
    // finishEditing has run while m_shown still named the old object, so its write-back landed
    // there. Whether the new object exists is checked only afterwards.
    if (!m_label.hasObject(ref.kind, ref.index))
        return;
    m_label.selectObject(ref.kind, ref.index);
    const int n = ref.index;
    // An emptied data field gets a name again before it is shown.
    if (ref.kind == ObjectKind::Text && m_label.textObject(n)->calcSheetField.isEmpty()) {
        // On Press the field is named "Label(n)", for example "Label(3)" for index 3; Refresh uses
        // objectName. Pictures get objectName on both roads.
        const QString name = road == PanelRoad::Press ? QStringLiteral("Label(%1)").arg(n) : ::objectName(ObjectKind::Text, n);
        m_label.updateText(n, [&](TextObject &o) { o.calcSheetField = name; });
    }
    if (ref.kind == ObjectKind::Picture && m_label.imageObject(n)->calcSheetField.isEmpty())
        m_label.updateImage(n, [&](ImageObject &o) { o.calcSheetField = ::objectName(ObjectKind::Picture, n); });
    // The rows are built after the names are set, so the data field row shows the new name.
    // m_shown and m_shownRoad are set only once the spec exists.
    const PanelSpec spec = panelRowsOf(m_label, ref, road);
    m_shown = ref;
    m_shownRoad = road;
    showRows(spec);
}

void PropertyPanel::showObjectValues(PropertyGridRow *only)
{
    // Updates the existing rows in place instead of rebuilding the grid. Nothing happens when the
    // shown object no longer exists.
    if (!m_grid || !m_shown || !m_label.hasObject(m_shown->kind, m_shown->index))
        return;
    // A picture's rows are read from a copy that stands a one-pixel picture in for its own: the
    // row shows only whether there is a picture and the file's name, and copying a large
    // picture into the row at every change would slow down every edit and every drag.
    const ImageObject *image = m_shown->kind == ObjectKind::Picture ? m_label.imageObject(m_shown->index) : nullptr;
    PanelSpec spec;
    if (image) {
        ImageObject standIn = *image;
        // A null picture stays null and any other picture becomes 1×1, so the built row can still
        // tell a picture from no picture.
        standIn.picture = image->picture.isNull() ? QImage() : QImage(1, 1, QImage::Format_RGB32);
        spec = imagePanelRows(standIn, m_shown->index, m_shownRoad);
    } else {
        spec = panelRowsOf(m_label, *m_shown, m_shownRoad);
    }
    const auto show = [&](PropertyGridRow *row) {
        // Rows are matched to the fresh spec by title, and a row is skipped when the spec has no
        // row with that title or the types differ.
        const PanelRow *now = spec.row(row->title());
        if (!now || now->type != row->itemType())
            return;
        // A choice row whose text is one of its own entries and still stands for the object's
        // value keeps the text it shows.
        if (row->isChoiceRow() && row->choices().contains(row->text())
            && choiceTextMatchesObject(m_label, *m_shown, *row))
            return;
        if (row->itemType() == PanelRowPicture) {
            const bool rowHasPicture = row->value().canConvert<QPixmap>() && !row->value().value<QPixmap>().isNull();
            // The full pixmap is copied only when the row and the object disagree on having a
            // picture. A row that has a pixmap for an object without one, or the reverse, is
            // replaced.
            if (image && rowHasPicture == image->picture.isNull())
                row->setValue(QVariant::fromValue(QPixmap::fromImage(image->picture)));
            row->setFilePath(now->filePath);
            return;
        }
        row->setValue(now->value);
        // Font rows also get their colour, size and style flags, which the grid row holds apart
        // from the QFont value.
        if (now->fontExtras) {
            row->setColor(now->fontExtras->colourBgr);
            row->setFontSize(now->fontExtras->size);
            row->setFontBold(now->fontExtras->bold);
            row->setFontItalic(now->fontExtras->italic);
            row->setFontUnderline(now->fontExtras->underline);
        }
    };
    // With a row given, only that row is refreshed, as the write-back does for the row it has just
    // applied.
    if (only) {
        show(only);
        return;
    }
    for (const auto &category : m_grid->categories())
        for (const auto &row : category->rows())
            show(row.get());
}

void PropertyPanel::objectChangedElsewhere(ObjectKind kind, int index)
{
    // Ignored during a write-back, which refreshes its own row at the end, and for any object
    // other than the shown one.
    if (m_writingBack || !m_shown || m_shown->kind != kind || m_shown->index != index)
        return;
    guarded([&] { showObjectValues(); });
}

void PropertyPanel::objectRemoved(ObjectKind kind, int index)
{
    // Only the removal of the shown object clears the panel.
    if (m_shown && m_shown->kind == kind && m_shown->index == index)
        clearPanel();
}

void PropertyPanel::showRows(const PanelSpec &spec)
{
    if (!m_grid)
        return;
    m_grid->clearCategories();
    m_grid->setBuildOption(true);
    PropertyGridCategory *category = m_grid->addCategory(spec.category);
    category->setExpanded(true);
    for (const PanelRow &r : spec.rows) {
        if (r.isChoice()) {
            // Choice rows are added as plain rows and then looked up by title to receive their
            // entries and id. A row that cannot be found is skipped, and choice rows never get a
            // file path or font extras.
            category->addItem(PropertyRowPlain, r.title, r.value);
            PropertyGridRow *row = m_grid->findItem(r.title);
            if (!row)
                continue;
            row->setChoiceStyle(5);
            for (const QString &c : r.choices)
                row->addChoice(c);
            if (r.choiceOption)
                row->setChoiceOption(true);
            if (r.id)
                row->setId(*r.id);
            continue;
        }
        PropertyGridRow *row = category->addItem(r.type, r.title, r.value);
        if (r.id)
            row->setId(*r.id);
        // In this file only picture rows of objects that have a picture carry a file path.
        if (!r.filePath.isEmpty())
            row->setFilePath(r.filePath);
        if (r.fontExtras) {
            row->setColor(r.fontExtras->colourBgr);
            row->setFontSize(r.fontExtras->size);
            row->setFontBold(r.fontExtras->bold);
            row->setFontItalic(r.fontExtras->italic);
            row->setFontUnderline(r.fontExtras->underline);
        }
    }
    category->setExpanded(true);
}

int PropertyPanel::widthForNewObjects() const
{
    // Returns 0 without a grid.
    if (!m_grid)
        return 0;
    // A hidden scratch grid with the real grid's parent, together with a throwaway label and
    // panel, keeps the measuring away from the user's design and grid.
    PropertyGrid scratch(m_grid->parentWidget());
    scratch.hide();
    scratch.ensurePolished();
    MainLabel label;
    PropertyPanel panel(label, &scratch, nullptr);
    const QFontMetrics metrics(scratch.font());
    // Picks the entry with the largest horizontal advance in the grid's font. It is called only
    // for choice rows, whose lists are non-empty by isChoice, so max_element always has an
    // element.
    const auto widest = [&](const QStringList &texts) {
        return *std::max_element(texts.begin(), texts.end(), [&](const QString &a, const QString &b) {
            return metrics.horizontalAdvance(a) < metrics.horizontalAdvance(b);
        });
    };
    int width = 0;
    for (int (*create)(MainLabel &, GripControl *) :
         {createTextObject, createBarcodeObject, createPictureObject, createShapeObject, createLineObject}) {
        // Each create call makes an object in the scratch label without grips, and the new object
        // is read back as the current object. Kinds that leave no current object are skipped.
        create(label, nullptr);
        const std::optional<ObjectRef> made = label.currentObject();
        if (!made)
            continue;
        // Both roads are measured because titles and row order differ between them, for example
        // barHeight versus BarHeight.
        for (PanelRoad road : {PanelRoad::Press, PanelRoad::Refresh}) {
            PanelSpec spec = panelRowsOf(label, *made, road);
            for (PanelRow &row : spec.rows)
                if (row.isChoice())
                    row.value = widest(row.choices);
            // Every choice row shows its widest entry, so the measured width fits any choice a row
            // can hold.
            panel.showRows(spec);
            width = std::max(width, scratch.widthToShowRows());
        }
    }
    return width;
}

// ------------------------------------------------------------------ deletion

void PropertyPanel::gripDeleteRequested(QWidget *control, qint16 argument)
{
    guarded([&] {
        // The object under the grips is the one the user asked to delete, whichever object
        // a creation or a double click made current meanwhile.
        const auto ref = objectOfWidget(control);
        if (!ref || !m_label.hasObject(ref->kind, ref->index))
            return;
        // A text is deleted only when the argument is 0; the other kinds ignore the argument.
        if (ref->kind == ObjectKind::Text && argument != 0)
            return;
        // After removal, the grips are released and the panel is cleared.
        m_label.removeObject(ref->kind, ref->index);
        if (m_grips)
            m_grips->releaseControls();
        clearPanel();
    });
}

// ------------------------------------------------------------------ write-back

void PropertyPanel::propertyRowWriteBack(PropertyGridRow *row, GridNotification notification)
{
    guarded([&] {
        if (!row || !m_shown || !m_label.hasObject(m_shown->kind, m_shown->index))
            return;
        RowEdit e;
        e.id = row->id();
        e.itemType = row->itemType();
        e.value = row->value();
        e.notification = notification;
        // Font rows add colour, name, size and style flags. The font is the row's QFont value when
        // it holds one and the row's own font otherwise.
        if (e.itemType == PanelRowFont) {
            e.colourBgr = row->color();
            e.fontName = row->fontName();
            e.fontSize = row->fontSize();
            e.fontBold = row->fontBold();
            e.fontItalic = row->fontItalic();
            e.fontUnderline = row->fontUnderline();
            e.fontStrikethrough = row->fontStrikethrough();
            e.font = row->value().canConvert<QFont>() ? row->value().value<QFont>() : row->font();
        }
        // Picture rows pass the row's file path.
        if (e.itemType == PanelRowPicture)
            e.filePath = row->filePath();

        // m_shown is copied so the switch below keeps working on this object.
        const ObjectRef ref = *m_shown;
        WriteResult result;
        // The change the write-back makes is the edited row's own; the row is shown below. (The
        // guard clears the flag also when a write-back throws.)
        m_writingBack = true;
        // The guard resets m_writingBack on every exit, including a throw caught by guarded, so
        // objectChangedElsewhere is not left muted.
        const struct Done {
            bool &flag;
            ~Done() { flag = false; }
        } done{m_writingBack};
        // Each kind works on a copy: the label hears of the change only when something was set.
        switch (ref.kind) {
        case ObjectKind::Text: {
            TextObject o = *m_label.textObject(ref.index);
            result = applyTextRow(o, e);
            if (result.changed)
                m_label.updateText(ref.index, [&](TextObject &t) { t = o; });
            break;
        }
        case ObjectKind::Barcode: {
            BarcodeObject o = *m_label.barcodeObject(ref.index);
            result = applyBarcodeRow(o, e);
            if (result.changed)
                m_label.updateBarcode(ref.index, [&](BarcodeObject &t) { t = o; });
            break;
        }
        case ObjectKind::Picture: {
            ImageObject o = *m_label.imageObject(ref.index);
            result = applyImageRow(o, e);
            if (result.changed)
                m_label.updateImage(ref.index, [&](ImageObject &t) { t = o; });
            break;
        }
        case ObjectKind::Shape: {
            ShapeObject o = *m_label.shapeObject(ref.index);
            result = applyShapeRow(o, e);
            if (result.changed)
                m_label.updateShape(ref.index, [&](ShapeObject &t) { t = o; });
            break;
        }
        case ObjectKind::Line: {
            LineObject o = *m_label.lineObject(ref.index);
            result = applyLineRow(o, e);
            if (result.changed)
                m_label.updateLine(ref.index, [&](LineObject &t) { t = o; });
            break;
        }
        }
        // Cleared before any message is shown, so changes to the object while the message is open
        // refresh the rows again.
        m_writingBack = false;
        // The generation is read before the message because the grid can be rebuilt while the
        // message is open. The row pointer is used afterwards only if the generation is unchanged.
        const quint64 generation = m_grid ? m_grid->generation() : 0;
        if (!result.message.isEmpty())
            messageService().info(result.message);
        if (!m_grid || m_grid->generation() != generation)
            return; // the rows were rebuilt while the message was open
        // Putting the row back ends the edit: the grid raises no second notification for it.
        if (result.resetRowTo && e.itemType == PanelRowPicture)
            row->setFilePath(result.resetRowTo->toString());
        else if (result.resetRowTo)
            row->setValue(*result.resetRowTo);
        // The row shows what the object took. A barcode's font row is left as the user chose it
        // until the grid's second notification, which gives the barcode a font of its own.
        if (!(ref.kind == ObjectKind::Barcode && e.itemType == PanelRowFont && notification == GridNotification::ValueChanged))
            showObjectValues(row);
    });
}
