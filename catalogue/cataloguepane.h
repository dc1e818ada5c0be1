#pragma once
// The pane "Properties": the property panel's frame on top, the sheet catalogue below
// (search box, data-sheet button and the list of sheet references), and a few hidden
// holders that the object rescaler and the appliers use.
#include "catalogue/catalogueports.h"

#include <QUrl>
#include <QWidget>
#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
struct SheetCatalogueEntry;

class CataloguePane : public QWidget, public CataloguePanePort
{
    Q_OBJECT
public:
    // Builds the pane and fills the list with the 35 listed sheets.
    explicit CataloguePane(QWidget *parent = nullptr);
    ~CataloguePane() override;

    // ---- controls ----
    QFrame *propertyPanelFrame = nullptr; // hosts the property panel "PropertyGrid1"
    QGroupBox *catalogueBox = nullptr; // "Ref. Etiquetas": the catalogue
    QLabel *searchCaption = nullptr; // "Sheet APLI Ref"
    QLineEdit *searchBox = nullptr; // search box
    QPushButton *dataSheetButton = nullptr; // data-sheet button "..."
    QTreeWidget *sheetList = nullptr; // the catalogue list: "Ref", "Dimens. Labels", "Num. Labels"
    QLineEdit *appliedHeightFactorBox = nullptr; // hidden: applied height factor
    QLineEdit *appliedWidthFactorBox = nullptr; // hidden: applied width factor
    QLineEdit *highlightedRowBox = nullptr; // hidden: position of the highlighted row
    // Hidden scratch lists of the object rescaler: text, barcode, picture, shape, line indices.
    QListWidget *textIndexSnapshot = nullptr;
    QListWidget *barcodeIndexSnapshot = nullptr;
    QListWidget *pictureIndexSnapshot = nullptr;
    QListWidget *shapeIndexSnapshot = nullptr;
    QListWidget *lineIndexSnapshot = nullptr;
    // The scratch list of one object kind: 0 text, 1 barcode, 2 picture, 3 shape, 4 line.
    QListWidget *indexSnapshotList(int kind) const;
    // Replaces a kind's scratch list with a copy of its index list.
    void setIndexSnapshot(int kind, const QStringList &indices);
    QFrame *previewFrame = nullptr; // hidden viewer of the sheet's preview picture
    QLabel *sheetPreview = nullptr; // the preview picture of the sheet in force

    // The layout of propertyPanelFrame, into which the main window puts the property panel.
    QVBoxLayout *propertyPanelLayout() const { return m_propertyPanelLayout; }
    // Puts the property panel into propertyPanelFrame (the pane takes it over).
    void setPropertyPanel(QWidget *grid);

    // ---- wiring ----
    // The layout pane, geometry, canvas and rescaler the appliers write (not owned).
    // Without it a row choice only writes the search box.
    void setLayoutPort(SheetLayoutPort *port) { m_layout = port; }
    SheetLayoutPort *layoutPort() const { return m_layout; }
    // How an address is handed to the system browser; QDesktopServices::openUrl by default.
    void setUrlOpener(std::function<bool(const QUrl &)> opener) { m_openUrl = std::move(opener); }
    void setDataSheetSiteAddress(const QString &address) { m_siteAddress = address; }
    QString dataSheetSiteAddress() const { return m_siteAddress; }

    // ---- the catalogue ----
    // The list holds only the default sheet's row while a listed sheet is applied.
    bool catalogueCollapsed() const;
    int highlightedRow() const;
    // Appends the 35 listed rows (the caller empties the list first).
    void fillListedRows();
    // What choosing a row does: markers on the layout pane, the reference into the search
    // box, then the sheet's applier or the restore of the default sheet.
    void catalogueRowChosen(const QString &reference);
    // Applies a listed sheet by its reference; the reference is read from the search box.
    void applySheetReference();
    // Restores the default sheet "01278".
    void applyDefaultSheet();

    // ---- search box and data-sheet button ----
    void searchTextChanged();
    void searchFocused();
    void searchKeyPressed(int keyAscii);
    void openReferenceDataSheet();

    // The preview picture of a sheet into sheetPreview; the start-up loads the default sheet's.
    void loadSheetPreviewPicture(const SheetCatalogueEntry &entry);
    void loadDefaultSheetPreviewPicture();

    // ---- CataloguePanePort ----
    QString searchText() const override;
    QString appliedScaleText(ScaleAxis axis) const override;
    void setAppliedScaleText(ScaleAxis axis, const QString &text) override;
    void collapseToDefaultRow() override;
    void refillFullList() override;
    void showSheetPreview(const SheetCatalogueEntry &entry) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void fillList();
    void addRow(const SheetCatalogueEntry &entry);
    void rowPicked(QTreeWidgetItem *item);
    bool listHoldsReference(const QString &reference) const;

    QVBoxLayout *m_propertyPanelLayout = nullptr;
    SheetLayoutPort *m_layout = nullptr;
    std::function<bool(const QUrl &)> m_openUrl;
    QString m_siteAddress;
    bool m_choosing = false;
};
