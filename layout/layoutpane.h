#pragma once
// The layout pane "Dimensions Labels": rows, columns, label height and width, top and left
// margin and the gaps between labels, each an edit with a spinner beside it. Its reactions
// keep the SheetGeometry, size the design canvas to the label and keep it centred, and set
// the fit indicator (a green or a red light).
//
// Every edit and spinner raises its change at once, also when the program writes it, so
// the catalogue, the project reader and the start-up write these controls and rely on the
// reactions having run by the time the write returns (see platform/editspin.h).
//
// A text that is not a number (an edit emptied before retyping, a lone "-" or ",",
// letters) is waited out: a reaction that would have to read it as a number changes
// nothing, so the geometry never takes a text that is not a number.
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <memory>

class FlatEdit;
class UpDown;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class LayoutCanvas;
class SheetGeometry;
class DesignZoom;
class DesignLabel;
class ObjectRescaler;
class MainLabel;
class GripControl;
class DesignCanvas;
class CanvasLayoutAdapter;

class LayoutPane : public QWidget
{
    Q_OBJECT
public:
    explicit LayoutPane(SheetGeometry &geometry, QWidget *parent = nullptr);
    ~LayoutPane() override;

    SheetGeometry &geometry() { return m_geometry; }

    // The canvas the label size drives; may be null (then only the geometry changes).
    void setCanvas(LayoutCanvas *canvas);
    LayoutCanvas *canvas() const { return m_canvas; }
    // The design the rescaler and the zoom scale, and the grips the rescaler releases.
    void setMainLabel(MainLabel *label);
    void setGripControl(GripControl *grips);
    // Hands the pane the real canvas, centred in `container` (the main window's canvas
    // area; null: the canvas's parent). The pane keeps the adapter; returns it so that the
    // main window can give it its scroll-range rule.
    CanvasLayoutAdapter *setDesignCanvas(DesignCanvas *canvas, QWidget *container = nullptr);

    // The design zoom ("2x" and "x") and the object rescaler that the pane keeps.
    DesignZoom &zoom() { return *m_zoom; }
    ObjectRescaler &rescaler() { return *m_rescaler; }
    // The label the design was laid out on, which a sheet chosen scales the design from.
    DesignLabel &designLabel() { return *m_designLabel; }

    // Start-up: puts the default sheet (5 rows, 2 columns of 57 x 105 mm labels, top
    // margin 6, left margin 0, no gaps) into the pane through its reactions and then writes
    // the derived geometry, so that the geometry is the default sheet's in full.
    void writeStartSheet();

    // --- the controls, by the names the other panes use ---
    QFrame *panelFrame() const { return m_frame; }
    FlatEdit *rowCountEdit() const { return m_rowCountEdit; }
    FlatEdit *columnCountEdit() const { return m_columnCountEdit; }
    FlatEdit *labelHeightEdit() const { return m_labelHeightEdit; }
    FlatEdit *labelWidthEdit() const { return m_labelWidthEdit; }
    FlatEdit *topMarginEdit() const { return m_topMarginEdit; }
    FlatEdit *leftMarginEdit() const { return m_leftMarginEdit; }
    FlatEdit *horizontalGapEdit() const { return m_horizontalGapEdit; }
    FlatEdit *verticalGapEdit() const { return m_verticalGapEdit; }
    UpDown *rowCountSpinner() const { return m_rowCountSpinner; }
    UpDown *columnCountSpinner() const { return m_columnCountSpinner; }
    UpDown *labelHeightSpinner() const { return m_labelHeightSpinner; }
    UpDown *labelWidthSpinner() const { return m_labelWidthSpinner; }
    UpDown *topMarginSpinner() const { return m_topMarginSpinner; }
    UpDown *leftMarginSpinner() const { return m_leftMarginSpinner; }
    UpDown *horizontalGapSpinner() const { return m_horizontalGapSpinner; }
    UpDown *verticalGapSpinner() const { return m_verticalGapSpinner; }
    // By objectName ("Alto", "KivontaSpin6" ...); nullptr for any other name.
    FlatEdit *edit(const QString &name) const;
    UpDown *spinner(const QString &name) const;
    QPushButton *zoomInButton() const { return m_zoomInButton; } // "2x"
    QPushButton *zoomOutButton() const { return m_zoomOutButton; } // "x"
    // The zoom factor picker "Scale" (75%, Actual Size, 150%, 200%): built, never shown.
    QToolButton *scalePicker() const { return m_scalePicker; }

    // --- sheet captions of the applied catalogue entry ---
    QString labelCount() const;      // "Label20"
    QString sheetReference() const;  // "Label16"
    QString labelSizeCaption() const; // "Label18"
    void setLabelCount(const QString &text);
    void setSheetReference(const QString &text);
    void setLabelSizeCaption(const QString &text);

    // --- margin limits (the upper limits of the margin spinners), mm ---
    double topMarginLimit() const;
    double leftMarginLimit() const;
    void setTopMarginLimit(double mm);
    void setLeftMarginLimit(double mm);

    // --- reactions (run by the controls; public so that tests and writers may run them) ---
    enum class Route { Edit, Spinner };
    void LabelHeightChanged();
    void LabelWidthChanged();
    void RowCountChanged(Route route);
    void ColumnCountChanged(Route route);
    void TopMarginChanged(Route route);
    void LeftMarginChanged();
    void HorizontalGapChanged();
    void VerticalGapChanged();

    // --- fit indicator ---
    // Green when every label of the sheet the geometry holds, as the print lays them down,
    // lies wholly on the A4 page (labelsOnPage); red when one falls off it or the sheet has
    // no label.
    void refreshFitIndicator();
    bool fits() const { return m_fits; }
    void setFits(bool fits);
    QLabel *greenLight() const { return m_fitsLight; } // "Image1"
    QLabel *redLight() const { return m_notFitLight; }   // "Image2"

    // The catalogue and the project reader write the geometry's margins and gaps themselves,
    // after the pane's reactions have run. This puts each that is a number into its edit as
    // it stands, where the edit shows another number, deriving nothing from it, and sets
    // the light: the pane then shows the margins and gaps the print uses.
    void showGeometryInForce();

    // Canvas Top := (inner height - Height) / 2, then Left := (inner width - Width) / 2.
    void centreCanvas();

    // --- the picture that stands for the pane until a sheet is chosen ---
    QLabel *designPendingMarker() const { return m_designPendingMarker; } // "Image3"
    void showDesignPendingMarker();
    void hideDesignPendingMarker();
    bool isDesignPendingMarkerShown() const;
    // The notice shown when the picture is clicked (and by the print checks).
    static QString designPendingText();
    void showDesignPendingNotice();
    // A catalogue row was chosen: the marker and the red light go, the panel shows.
    void onCatalogueRowChosen();

    // --- input of the eight edits ---
    // Enter moves on in the cycle Alto, Ancho, superior, Izquierdo, horizontal, vertical,
    // Filas, columnas; nullptr for an edit outside the cycle.
    FlatEdit *enterSuccessor(FlatEdit *from) const;
    // Enter (13) moves the focus on; a period (46) is refused and told (see below).
    void filterLayoutKey(FlatEdit *edit, int &keyAscii);
    static QString periodRefusedText();
    // Told when a label side typed or read goes beyond maxLabelSideMillimetres, or below
    // minLabelSideMillimetres; the side is then refused and the geometry keeps its figures.
    static QString labelTooLargeText();
    static QString labelTooSmallText();

    // --- leaving an edit ---
    // While the user types, the sheet follows each text that is a number it takes and waits
    // out the others: texts that are no number ("1 000", "6,3,5", an emptied edit, a text
    // with a period in it) and label sides beyond the limits. A refused text (a side too
    // small or too large, a period) is told at once, once until the edit is left, and stays
    // in the edit as typed: the keys after it extend it, so they never make a size of their
    // own out of what the sheet had. Once the user leaves the edit (Tab, Enter, a click
    // anywhere else: another field, the canvas, the grey area around it, a pane's tab,
    // another window), or runs a command such as Save, the edit shows a number in force
    // again: a label side shows the size the label has, any other edit the last number it
    // held, which is the one its reaction took. So it does where the window was not given
    // the activation back after a message, and Qt moves the focus without focus events.
    // Nothing is derived again, since the sheet already has that number. settleTypedTexts
    // does so for all eight edits.
    void settleTypedTexts();
    // The pane went out of sight (put behind another pane's tab): an edit with the focus is
    // left, as Tab leaves it, and lets the focus go, so no key reaches it unseen.
    void letGoOfEdits();
    // Shows a number the sheet already holds in an edit (the opened project's own, where its
    // stored text is no number): nothing is derived from it, and it is the number the edit
    // comes back to when it is left without one.
    void showNumberInForce(FlatEdit *edit, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanel();
    void buildMarker();
    void wire();
    // Writes an edit's text and raises its change even when the text stays the same.
    static void assignText(FlatEdit *edit, const QString &text);
    // A label side beyond the limits is refused and changes nothing; it stays in the edit and
    // is told once (see above). True when refused.
    bool labelSideRefused(const QString &millimetres, bool &told);
    // Shows a number in force in an edit the user left.
    void settleEdit(FlatEdit *edit);
    // The edit of this pane that its window's focus is in, if any.
    FlatEdit *focusedEdit() const;
    // Settles the focused edit when the user presses the mouse anywhere but on it.
    void settleBeforePress(QObject *pressed);
    // Settles the edit the user typed in last when a press took the focus from it unseen
    // (the window was not the active one).
    void settleEditLeftUnseen();
    // Writes a text in force back into an edit; no reaction derives anything from it.
    void putBack(FlatEdit *edit, const QString &text);
    void setCanvasHeight(float twips);
    void setCanvasWidth(float twips);
    void buildZoomControls();
    void zoomClicked(bool in);
    void syncZoomButtons();

    SheetGeometry &m_geometry;
    LayoutCanvas *m_canvas = nullptr;
    std::unique_ptr<CanvasLayoutAdapter> m_stretchCanvas;
    std::unique_ptr<DesignZoom> m_zoom;
    std::unique_ptr<ObjectRescaler> m_rescaler;
    std::unique_ptr<DesignLabel> m_designLabel;
    bool m_fits = true;
    bool m_heightRefusalTold = false;
    bool m_widthRefusalTold = false;
    // The edits whose typed period was told since they were last left.
    QSet<const FlatEdit *> m_periodTold;
    // Set while a text in force is put back into its edit (a refused side taken back out,
    // an edit left with no number in it): nothing is derived from what the sheet still has.
    bool m_puttingBack = false;
    // The edit the user last brought the focus to or typed in, until it is left.
    QPointer<FlatEdit> m_editInUse;
    // The last text each edit held that was a number, as the number format writes it.
    QHash<const FlatEdit *, QString> m_lastNumberText;

    QFrame *m_frame = nullptr;
    FlatEdit *m_rowCountEdit = nullptr, *m_columnCountEdit = nullptr, *m_labelHeightEdit = nullptr, *m_labelWidthEdit = nullptr,
             *m_topMarginEdit = nullptr, *m_leftMarginEdit = nullptr, *m_horizontalGapEdit = nullptr, *m_verticalGapEdit = nullptr;
    UpDown *m_rowCountSpinner = nullptr, *m_columnCountSpinner = nullptr, *m_labelHeightSpinner = nullptr, *m_labelWidthSpinner = nullptr, *m_topMarginSpinner = nullptr,
           *m_leftMarginSpinner = nullptr, *m_horizontalGapSpinner = nullptr, *m_verticalGapSpinner = nullptr;
    QLabel *m_fitsLight = nullptr, *m_notFitLight = nullptr, *m_designPendingMarker = nullptr;
    QLabel *m_sheetReferenceCaption = nullptr, *m_labelSizeCaption = nullptr, *m_labelCountCaption = nullptr;
    QPushButton *m_zoomInButton = nullptr, *m_zoomOutButton = nullptr;
    QToolButton *m_scalePicker = nullptr;
};
